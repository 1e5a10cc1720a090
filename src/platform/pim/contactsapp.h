#pragma once
// The contacts application: after Logon it hands out contact items by the
// identifier the database side gives (record identifier plus 0x80000000).
#include "platform/core/faultplan.h"
#include "platform/core/result.h"
#include "platform/pim/contactitem.h"

#include <QString>
#include <memory>
#include <mutex>

namespace zv {

class ContactsApp {
public:
    /// Makes the application object for the volume at `volumePath`; fault
    /// "Pim.CreateApp" gives its code and no object. `faults` may be null.
    static Result Create(const QString &volumePath, FaultPlan *faults,
                         std::unique_ptr<ContactsApp> &app);

    /// Logs on. A missing volume is not an error: the application then simply has no
    /// contacts. E_FAIL for a file that is not a contacts volume; fault "Pim.Logon".
    Result Logon();
    /// Logs off; items already handed out stay readable. Fault "Pim.Logoff".
    Result Logoff();
    /// True between Logon and Logoff.
    bool LoggedOn() const;

    /// The contact item of `id` (record identifier + 0x80000000). E_FAIL when not
    /// logged on or for an identifier without the high bit, MAPI_E_NOT_FOUND when
    /// there is no such contact; fault "Pim.GetItemFromOid".
    Result GetItemFromOid(uint32_t id, std::unique_ptr<ContactItem> &item);
    /// As GetItemFromOid, for the picture path (flags must be 0, else E_INVALIDARG);
    /// fault "Pim.GetItemFromOidEx".
    Result GetItemFromOidEx(uint32_t id, uint32_t flags, std::unique_ptr<ContactItem> &item);

private:
    ContactsApp(QString volumePath, FaultPlan *faults);
    Result FetchItem(uint32_t id, std::unique_ptr<ContactItem> &item);

    QString m_volumePath;                          // pim.vol of the device
    FaultPlan *m_faults = nullptr;                 // planned failures, or null
    mutable std::mutex m_lock;                     // guards the logon state
    bool m_loggedOn = false;                       // between Logon and Logoff
    std::shared_ptr<PimConnection> m_connection;  // null without a volume
};

}  // namespace zv
