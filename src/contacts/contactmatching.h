#pragma once
// Which contact an address belongs to: the contact's fields compared with the
// address by the matching rule, and the contact's names compared with the name the
// message store gave.
#include "platform/pim/addressrules.h"
#include "contacts/contactnumbers.h"
#include "contacts/contacttable.h"

#include <QString>
#include <cstdint>

namespace zv {

class ContactsApp;
class ContactItem;

/// The first field type (0-10, lowest wins) of contact `contactId` that matches
/// `address`, phone fields by digits and the e-mail and web fields as text; -1 when
/// none does, when there is no application (null), or when the item cannot be fetched.
int ContactMatchesAddress(ContactsApp *app, uint32_t contactId, const QString &address);
/// The same for an address prepared once for many contacts.
int ContactMatchesAddress(ContactsApp *app, uint32_t contactId, const PreparedAddress &address);

/// False when the entry has neither first nor last name; else true when each
/// non-empty one occurs in `nameText` (exact, case-sensitive).
bool NameFitsContact(const ContactEntry &entry, const QString &nameText);

/// The item's first name, a blank when that is not empty, then its last name.
QString ContactFullName(const ContactItem &item);

/// A contact found for a name and address.
struct ContactMatch {
    int index = -1;        // the entry's index in the table; -1 when none qualifies
    uint32_t id = 0xFFFFFFFF;  // the entry's id
    int numberField = -1;  // the matching field type
};

/// Walks `table` from its first entry and answers the first entry whose names fit
/// `nameText` and one of whose fields matches `address`; index -1 when none does. A
/// `nameText` that is empty or only `address` (no sender name was given) fits every
/// entry with a first or last name: the first of them whose field matches wins.
ContactMatch FindContactForAddress(const ContactTable &table, ContactsApp *app,
                                   const QString &nameText, const QString &address);
/// The same, with the contacts' fields read through `numbers` (made for `table`), which
/// keeps them for the next address of the same pass.
ContactMatch FindContactForAddress(const ContactTable &table, ContactNumbers &numbers,
                                   const QString &nameText, const QString &address);

}  // namespace zv
