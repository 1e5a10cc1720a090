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
    if (!fields) {
        fields.emplace();
        std::unique_ptr<ContactItem> item;
        if (Succeeded(m_app->GetItemFromOid(m_table.At(index).id, item)) && item) {
            QString text;
            for (int type = 0; type < NUMBER_FIELD_COUNT; ++type) {
                if (ReadNumberField(*item, type, text))
                    fields->push_back(Field{type, PrepareAddress(text)});
            }
        }
    }
    for (const Field &field : *fields) {
        if (AddressesMatch(field.address, address, NumberFieldIsPhone(field.type)))
            return field.type;
    }
    return -1;
}

}  // namespace zv
