#pragma once
// The number fields of a table's contacts, read from the contacts application once per
// entry and kept, so that one pass matching many addresses (every conversation of a
// load, or again after the contacts changed) fetches each contact once instead of once
// per address. Made for one pass and dropped after it: it does not follow later changes
// of the contacts volume.
#include "contacts/contacttable.h"
#include "platform/pim/addressrules.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace zv {

class ContactsApp;

class ContactNumbers {
public:
    /// Reads nothing yet; `table` and `app` must outlive this. A null `app` matches
    /// nothing.
    ContactNumbers(const ContactTable &table, ContactsApp *app);

    /// The first field type (0-10, lowest wins) of the table's entry `index` that
    /// matches `address`, as ContactMatchesAddress answers; -1 when none does, when
    /// `index` is outside the table, or when the item cannot be fetched (asked once).
    int MatchingField(int index, const PreparedAddress &address);

    /// One number field of a contact.
    struct Field {
        int type;                 // the number field type
        PreparedAddress address;  // its text, prepared for matching
    };
    /// The filled number fields of contact `contactId`, lowest type first; none when
    /// `app` is null or the item cannot be fetched.
    static std::vector<Field> Read(ContactsApp *app, uint32_t contactId);
    /// The type of the first of `fields` that matches `address`; -1 when none does.
    static int FirstMatch(const std::vector<Field> &fields, const PreparedAddress &address);

private:
    const ContactTable &m_table;
    ContactsApp *m_app;
    std::vector<std::optional<std::vector<Field>>> m_fields;  // per entry, once read
};

}  // namespace zv
