#pragma once
// The numbered address fields of a contact item. The type (0-10) is stored in
// conversations and in the recipient choice and is the index of the field's icon.
// Types are always tried in numeric order, 0 to 10.
#include <QString>

namespace zv {

class ContactItem;

enum NumberField : int {
    NUMBER_HOME = 0,       // home phone
    NUMBER_WORK = 1,       // work phone
    NUMBER_MOBILE = 2,     // mobile phone
    NUMBER_PAGER = 3,      // pager
    NUMBER_EMAIL1 = 4,     // first e-mail address
    NUMBER_WEB = 5,        // web page
    NUMBER_HOME2 = 6,      // second home phone
    NUMBER_WORK2 = 7,      // second work phone
    NUMBER_EMAIL2 = 8,     // second e-mail address
    NUMBER_NONE = 9,       // no property: always empty
    NUMBER_CAR = 10,       // car phone
};

inline constexpr int NUMBER_FIELD_COUNT = 11;

/// "Home", "Work", "Mobile", "Pager", "Email", "Web", "Car"; empty for type 9 and
/// types outside 0-10.
QString NumberFieldLabel(int type);
/// True for the phone types (all but 4, 5 and 8); false outside 0-10.
bool NumberFieldIsPhone(int type);
/// Reads the field of `type` into `text`; true when it is not empty. Type 9, a type
/// outside 0-10 and a property that cannot be read give an empty text and false.
bool ReadNumberField(const ContactItem &item, int type, QString &text);

}  // namespace zv
