#pragma once
// One contact item of the contacts application: its names, the ten address fields
// and, as a stream, its picture. Holds its connection, so it stays usable after the
// application object that gave it out has logged off.
#include "platform/core/faultplan.h"
#include "platform/core/result.h"
#include "platform/pim/pimcontactrecord.h"

#include <QIODevice>
#include <memory>

namespace zv {

class PimConnection;

/// The text properties a contact item offers.
enum class ContactProperty {
    HomeTelephoneNumber,
    BusinessTelephoneNumber,
    MobileTelephoneNumber,
    PagerNumber,
    Email1Address,
    WebPage,
    Home2TelephoneNumber,
    Business2TelephoneNumber,
    Email2Address,
    CarTelephoneNumber,
    FirstName,
    LastName,
};

/// Property identifier of the picture stream.
inline constexpr uint32_t PIM_PROP_PICTURE = 0x00FF0064;

class ContactItem {
public:
    ContactItem(std::shared_ptr<PimConnection> connection, PimContactRecord record,
                FaultPlan *faults);

    /// The record identifier the item was fetched by.
    uint32_t Oid() const { return m_record.oid; }
    /// Reads a text property; an absent one gives S_OK and an empty text. Fault
    /// "Pim.GetProperty" leaves `out` empty.
    Result GetProperty(ContactProperty property, QString &out) const;
    /// Opens property PIM_PROP_PICTURE for reading as a stream positioned at its start
    /// (possibly empty). MAPI_E_NOT_FOUND for other properties or a contact deleted
    /// meanwhile, E_FAIL when the volume cannot be read; fault "Pim.OpenProperty".
    Result OpenProperty(uint32_t propId, std::unique_ptr<QIODevice> &stream) const;

private:
    std::shared_ptr<PimConnection> m_connection;  // where the picture is read from
    PimContactRecord m_record;                    // names and fields (no picture)
    FaultPlan *m_faults = nullptr;                // planned failures, or null
};

}  // namespace zv
