/*
 * Matches an address against a contact's number fields. Read fetches the item and prepares each
 * filled field once, FirstMatch walks the fields in type order, and MatchingField keeps each table
 * entry's fields in m_fields so that later addresses reuse them.
 */
#include "contacts/contactnumbers.h"

#include "contacts/numberfield.h"
#include "platform/pim/contactsapp.h"

#include <memory>

namespace zv {

ContactNumbers::ContactNumbers(const ContactTable &table, ContactsApp *app)
    : m_table(table), m_app(app), m_fields(size_t(table.Count()))
{
}

int ContactNumbers::MatchingField(int index, const PreparedAddress &address)
{
    if (!m_app || index < 0 || index >= int(m_fields.size()))
        return -1;
    std::optional<std::vector<Field>> &fields = m_fields[size_t(index)];
    // An entry whose item could not be fetched stores an empty list, so it is not fetched again
    // and matches nothing.
    if (!fields)
        fields = Read(m_app, m_table.At(index).id);
    return FirstMatch(*fields, address);
}

std::vector<ContactNumbers::Field> ContactNumbers::Read(ContactsApp *app, uint32_t contactId)
{
    std::vector<Field> fields;
    std::unique_ptr<ContactItem> item;
    if (!app || Failed(app->GetItemFromOid(contactId, item)) || !item)
        return fields;
    QString text;
    // Reading in type order keeps the list lowest type first; type 9 reads as empty and is never
    // added.
    for (int type = 0; type < NUMBER_FIELD_COUNT; ++type) {
        if (ReadNumberField(*item, type, text))
            fields.push_back(Field{type, PrepareAddress(text)});
    }
    return fields;
}

int ContactNumbers::FirstMatch(const std::vector<Field> &fields, const PreparedAddress &address)
{
    for (const Field &field : fields) {
        if (AddressesMatch(field.address, address, NumberFieldIsPhone(field.type)))
            return field.type;
    }
    return -1;
}

}  // namespace zv
