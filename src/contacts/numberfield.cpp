/*
 * Maps the number field types to contact item properties and labels. ReadNumberField looks up a
 * type's property through PropertyOf and reads it from the item, and NumberFieldIsPhone tells
 * which types are compared as phone numbers.
 */
#include "contacts/numberfield.h"

#include "platform/pim/contactitem.h"

#include <optional>

namespace zv {
namespace {

std::optional<ContactProperty> PropertyOf(int type)
{
    // Type 9 (NUMBER_NONE) and types outside 0-10 have no property, so they are never read.
    switch (type) {
    case NUMBER_HOME: return ContactProperty::HomeTelephoneNumber;
    case NUMBER_WORK: return ContactProperty::BusinessTelephoneNumber;
    case NUMBER_MOBILE: return ContactProperty::MobileTelephoneNumber;
    case NUMBER_PAGER: return ContactProperty::PagerNumber;
    case NUMBER_EMAIL1: return ContactProperty::Email1Address;
    case NUMBER_WEB: return ContactProperty::WebPage;
    case NUMBER_HOME2: return ContactProperty::Home2TelephoneNumber;
    case NUMBER_WORK2: return ContactProperty::Business2TelephoneNumber;
    case NUMBER_EMAIL2: return ContactProperty::Email2Address;
    case NUMBER_CAR: return ContactProperty::CarTelephoneNumber;
    default: return std::nullopt;
    }
}

}  // namespace

QString NumberFieldLabel(int type)
{
    switch (type) {
    // The second home and work fields share the labels of the first ones, and both e-mail types
    // read "Email".
    case NUMBER_HOME:
    case NUMBER_HOME2: return QStringLiteral("Home");
    case NUMBER_WORK:
    case NUMBER_WORK2: return QStringLiteral("Work");
    case NUMBER_MOBILE: return QStringLiteral("Mobile");
    case NUMBER_PAGER: return QStringLiteral("Pager");
    case NUMBER_EMAIL1:
    case NUMBER_EMAIL2: return QStringLiteral("Email");
    case NUMBER_WEB: return QStringLiteral("Web");
    case NUMBER_CAR: return QStringLiteral("Car");
    default: return QString();
    }
}

bool NumberFieldIsPhone(int type)
{
    if (type < 0 || type >= NUMBER_FIELD_COUNT)
        return false;
    // Only the e-mail and web types are not phones; type 9 counts as a phone although it is never
    // filled.
    return type != NUMBER_EMAIL1 && type != NUMBER_WEB && type != NUMBER_EMAIL2;
}

bool ReadNumberField(const ContactItem &item, int type, QString &text)
{
    // The text is cleared first and again on failure, so a caller that reuses one text, as
    // ContactNumbers::Read does, never sees an earlier field's text.
    text.clear();
    const std::optional<ContactProperty> property = PropertyOf(type);
    if (!property)
        return false;
    if (Failed(item.GetProperty(*property, text))) {
        text.clear();
        return false;
    }
    return !text.isEmpty();
}

}  // namespace zv
