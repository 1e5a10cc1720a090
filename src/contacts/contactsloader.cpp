/*
 * Mounts the contacts volume, opens the contacts database sorted by sort name, and appends one
 * entry per record to the table; mount and unmount failures are reported through message boxes.
 */
#include "contacts/contactsloader.h"

#include "contacts/addresstext.h"

#include "platform/pim/pimdatabase.h"
#include "platform/pim/pimvolume.h"
#include "platform/ui/messagebox.h"

namespace zv {
namespace {

ContactEntry EntryFromRecord(const std::vector<PimPropVal> &props)
{
    ContactEntry entry;
    // The values come in the order of the wanted list in LoadContacts: record id, first name, last
    // name, sort name. A shorter record gives a default entry.
    if (props.size() < 4)
        return entry;
    // A record without an identifier keeps the initial 0xFFFFFFFF, which no
    // contact item answers to, so it never matches a conversation.
    if (!(props[0].flags & PIM_PROPNOTFOUND))
        entry.id = props[0].ulVal + 0x80000000u;
    QString *names[] = {&entry.firstName, &entry.lastName, &entry.sortName};
    // A missing or empty name stays empty; the others are passed through TrimLeading.
    for (int i = 0; i < 3; ++i) {
        const PimPropVal &value = props[static_cast<std::size_t>(i + 1)];
        if (!(value.flags & PIM_PROPNOTFOUND) && !value.text.isEmpty())
            *names[i] = TrimLeading(value.text);
    }
    return entry;
}

void Show(MessageBoxHost *boxes, QWidget *owner, const char *text)
{
    if (boxes)
        boxes->Show(owner, QString::fromLatin1(text), QString(), MB_OK);
}

}  // namespace

bool LoadContacts(const QString &volumePath, ContactTable &table, MessageBoxHost *boxes, QWidget *owner,
                  FaultPlan *faults)
{
    PimVolume volume(faults);
    if (Failed(volume.Mount(volumePath))) {
        Show(boxes, owner, "Pim.vol mounting failed");
        return false;
    }
    PimDatabase database;
    const QString name = QStringLiteral("Contacts Database");
    const std::vector<PimSortKey> byName = {{PIM_PROP_SORT_NAME, PIM_SORT_CASEINSENSITIVE}};
    const std::vector<PimSortKey> byNameThenFlags = {
        {PIM_PROP_SORT_NAME, PIM_SORT_CASEINSENSITIVE},
        {PIM_PROP_SORT_FLAGS, PIM_SORT_UNKNOWNFIRST}};
    // The second order is tried only when the first open fails. When both fail, the volume is
    // unmounted and nothing is shown.
    if (Failed(database.Open(volume, name, byName))
        && Failed(database.Open(volume, name, byNameThenFlags))) {
        volume.Unmount();
        return false;
    }
    const std::vector<PimPropId> wanted = {PIM_PROP_RECORD_ID, PIM_PROP_FIRST_NAME,
                                           PIM_PROP_LAST_NAME, PIM_PROP_SORT_NAME};
    std::vector<PimPropVal> record;
    // Reading stops at the first failed read, whether that is the end of the database or an error.
    // The table is not cleared first, so entries go after any it already holds.
    while (Succeeded(database.ReadNextRecord(wanted, record)))
        table.Append(EntryFromRecord(record));
    database.Close();
    if (Failed(volume.Unmount()))
        Show(boxes, owner, "Pim.vol unmounting failed");
    return true;
}

}  // namespace zv
