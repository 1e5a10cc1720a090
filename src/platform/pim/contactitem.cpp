/*
 * Contact items answer text properties from a record copied in when the item was made. The picture
 * is read from the volume through the shared connection on each OpenProperty call, so it shows the
 * volume as it is at that moment.
 */
#include "platform/pim/contactitem.h"

#include "platform/pim/pimconnection.h"
#include "platform/pim/pimvolume.h"

#include <QBuffer>

namespace zv {

ContactItem::ContactItem(std::shared_ptr<PimConnection> connection, PimContactRecord record,
                         FaultPlan *faults)
    : m_connection(std::move(connection)), m_record(std::move(record)), m_faults(faults)
{
}

Result ContactItem::GetProperty(ContactProperty property, QString &out) const
{
    out.clear();
    if (const Result fault = CheckFault(m_faults, "Pim.GetProperty"); Failed(fault))
        return fault;
    // A value outside the enum matches no case and leaves `out` empty with S_OK.
    switch (property) {
    case ContactProperty::HomeTelephoneNumber: out = m_record.homeTelephoneNumber; break;
    case ContactProperty::BusinessTelephoneNumber: out = m_record.businessTelephoneNumber; break;
    case ContactProperty::MobileTelephoneNumber: out = m_record.mobileTelephoneNumber; break;
    case ContactProperty::PagerNumber: out = m_record.pagerNumber; break;
    case ContactProperty::Email1Address: out = m_record.email1Address; break;
    case ContactProperty::WebPage: out = m_record.webPage; break;
    case ContactProperty::Home2TelephoneNumber: out = m_record.home2TelephoneNumber; break;
    case ContactProperty::Business2TelephoneNumber: out = m_record.business2TelephoneNumber; break;
    case ContactProperty::Email2Address: out = m_record.email2Address; break;
    case ContactProperty::CarTelephoneNumber: out = m_record.carTelephoneNumber; break;
    case ContactProperty::FirstName: out = m_record.firstName; break;
    case ContactProperty::LastName: out = m_record.lastName; break;
    }
    return S_OK;
}

Result ContactItem::OpenProperty(uint32_t propId, std::unique_ptr<QIODevice> &stream) const
{
    stream.reset();
    if (const Result fault = CheckFault(m_faults, "Pim.OpenProperty"); Failed(fault))
        return fault;
    // Without a connection there is nowhere to read a picture from, so it answers
    // MAPI_E_NOT_FOUND, like an unknown property.
    if (propId != PIM_PROP_PICTURE || !m_connection)
        return MAPI_E_NOT_FOUND;
    QByteArray bytes;
    // A contact deleted since the item was fetched fails here with the code ReadPicture gives.
    if (const Result r = m_connection->ReadPicture(m_record.oid, bytes); Failed(r))
        return r;
    // The bytes go into a read-only buffer opened at position 0; an absent picture yields an empty
    // but open stream.
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(bytes);
    if (!buffer->open(QIODevice::ReadOnly))
        return E_FAIL;
    stream = std::move(buffer);
    return S_OK;
}

}  // namespace zv
