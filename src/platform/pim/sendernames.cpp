/*
 * Builds, once, an in-memory list of named contacts from the contacts volume. It mounts the
 * volume, opens the contacts database by sort name, walks the records for their identifier and
 * names, and reads each full record for its address fields before unmounting. NameFor then scans
 * that list in order against a prepared address, so lookups never touch the volume.
 */
#include "platform/pim/sendernames.h"

#include "platform/pim/pimconnection.h"
#include "platform/pim/pimdatabase.h"
#include "platform/pim/pimvolume.h"

namespace zv {
namespace {

// Only leading white space goes; " Ann " becomes "Ann ".
QString WithoutLeadingSpace(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    return text.mid(start);
}

// A contact's address fields in type order (0 to 10; type 9 has no field), and whether
// each is a phone field.
struct FieldOfType {
    QString PimContactRecord::*text;  // the record's member holding it
    bool phone;                       // compared by digits
};
// Ten entries cover types 0 to 8 and then 10, so from type 10 on the index no longer equals the
// type.
constexpr FieldOfType kFields[] = {
    {&PimContactRecord::homeTelephoneNumber, true},      {&PimContactRecord::businessTelephoneNumber, true},
    {&PimContactRecord::mobileTelephoneNumber, true},    {&PimContactRecord::pagerNumber, true},
    {&PimContactRecord::email1Address, false},           {&PimContactRecord::webPage, false},
    {&PimContactRecord::home2TelephoneNumber, true},     {&PimContactRecord::business2TelephoneNumber, true},
    {&PimContactRecord::email2Address, false},           {&PimContactRecord::carTelephoneNumber, true},
};

}  // namespace

SenderNames::SenderNames(const QString &volumePath)
{
    PimVolume volume;
    if (Failed(volume.Mount(volumePath)))
        return;
    PimDatabase database;
    const QString name = QStringLiteral("Contacts Database");
    // When the one-key order cannot be opened, a second try adds the sort flags, with records that
    // lack them first. If both tries fail, the object keeps no contacts.
    if (Failed(database.Open(volume, name, {{PIM_PROP_SORT_NAME, PIM_SORT_CASEINSENSITIVE}})) &&
        Failed(database.Open(volume, name,
                             {{PIM_PROP_SORT_NAME, PIM_SORT_CASEINSENSITIVE}, {PIM_PROP_SORT_FLAGS, PIM_SORT_UNKNOWNFIRST}})))
        return;
    const std::vector<PimPropId> wanted = {PIM_PROP_RECORD_ID, PIM_PROP_FIRST_NAME, PIM_PROP_LAST_NAME};
    std::vector<PimPropVal> props;
    while (Succeeded(database.ReadNextRecord(wanted, props))) {
        // A record without an identifier cannot be read in full, so it is passed over.
        if (props.size() < 3 || (props[0].flags & PIM_PROPNOTFOUND))
            continue;
        const QString first = WithoutLeadingSpace(props[1].text);
        const QString last = WithoutLeadingSpace(props[2].text);
        if (first.isEmpty() && last.isEmpty())
            continue;
        PimContactRecord record;
        if (Failed(volume.Connection()->ReadContact(props[0].ulVal, record)))
            continue;
        Contact contact;
        // "Ann" and "Lee" give "Ann Lee"; "Lee" alone gives "Lee".
        contact.displayName = first.isEmpty() ? last : last.isEmpty() ? first : first + QLatin1Char(' ') + last;
        for (const FieldOfType &field : kFields) {
            const QString &text = record.*field.text;
            if (!text.isEmpty())
                contact.fields.push_back({PrepareAddress(text), field.phone});
        }
        // A named contact with no non-empty field could never match, so it is dropped.
        if (!contact.fields.empty())
            m_contacts.push_back(std::move(contact));
    }
    // Closing before Unmount lets the cursor be finalized under the lock of a connection that
    // still exists.
    database.Close();
    volume.Unmount();
}

QString SenderNames::NameFor(const QString &address) const
{
    const PreparedAddress prepared = PrepareAddress(address);
    for (const Contact &contact : m_contacts) {
        for (const Field &field : contact.fields) {
            // The first match wins, so contact order and then field order decide between several
            // matches.
            if (AddressesMatch(field.address, prepared, field.phone))
                return contact.displayName;
        }
    }
    return {};
}

QString SenderNames::NameOrAddress(const QString &address) const
{
    const QString name = NameFor(address);
    return name.isEmpty() ? address : name;
}

}  // namespace zv
