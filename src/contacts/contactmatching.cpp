#include "contacts/contactmatching.h"

#include "platform/pim/contactsapp.h"

namespace zv {

int ContactMatchesAddress(ContactsApp *app, uint32_t contactId, const QString &address)
{
    return ContactMatchesAddress(app, contactId, PrepareAddress(address));
}

int ContactMatchesAddress(ContactsApp *app, uint32_t contactId, const PreparedAddress &address)
{
    return ContactNumbers::FirstMatch(ContactNumbers::Read(app, contactId), address);
}

bool NameFitsContact(const ContactEntry &entry, const QString &nameText)
{
    if (entry.firstName.isEmpty() && entry.lastName.isEmpty())
        return false;
    if (!entry.firstName.isEmpty() && !nameText.contains(entry.firstName, Qt::CaseSensitive))
        return false;
    return entry.lastName.isEmpty() || nameText.contains(entry.lastName, Qt::CaseSensitive);
}

QString ContactFullName(const ContactItem &item)
{
    QString first;
    QString last;
    if (Failed(item.GetProperty(ContactProperty::FirstName, first)))
        first.clear();
    if (Failed(item.GetProperty(ContactProperty::LastName, last)))
        last.clear();
    if (first.isEmpty())
        return last;
    return first + QLatin1Char(' ') + last;
}

ContactMatch FindContactForAddress(const ContactTable &table, ContactsApp *app,
                                   const QString &nameText, const QString &address)
{
    ContactNumbers numbers(table, app);
    return FindContactForAddress(table, numbers, nameText, address);
}

ContactMatch FindContactForAddress(const ContactTable &table, ContactNumbers &numbers,
                                   const QString &nameText, const QString &address)
{
    const PreparedAddress prepared = PrepareAddress(address);
    // A text that came with no sender name carries no name (empty) or only the number
    // itself: any contact with a name and that number fits it.
    const QString trimmedName = nameText.trimmed();
    if (trimmedName.isEmpty() || trimmedName == address.trimmed()) {
        for (int i = 0; i < table.Count(); ++i) {
            const ContactEntry &entry = table.At(i);
            if (entry.firstName.isEmpty() && entry.lastName.isEmpty())
                continue;
            const int type = numbers.MatchingField(i, prepared);
            if (type != -1)
                return ContactMatch{i, entry.id, type};
        }
        return ContactMatch{};
    }
    // Most entries cannot fit because the text lacks some letter of their names; the
    // sets of letters rule those out before any search for the names.
    const uint64_t textCharacters = CharacterSet(nameText);
    for (int i = 0; i < table.Count(); ++i) {
        if (table.NameCharacters(i) & ~textCharacters)
            continue;
        const ContactEntry &entry = table.At(i);
        if (!NameFitsContact(entry, nameText))
            continue;
        const int type = numbers.MatchingField(i, prepared);
        if (type != -1)
            return ContactMatch{i, entry.id, type};
    }
    return ContactMatch{};
}

}  // namespace zv
