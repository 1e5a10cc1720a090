#pragma once
// Who the next new message goes to: a contact's number field, or a number typed by
// hand. Setting one clears the other.
#include <QString>

namespace zv {

struct NewMessageRecipient {
    int contactId = -1;   // the contact, -1 for none
    int fieldType = -1;   // the contact's number field (0-10), -1 for none
    QString typedNumber;  // a number typed or handed over when there is no contact
};

}  // namespace zv
