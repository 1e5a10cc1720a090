/*
 * Joins the first and last names in one of two orders, and falls back to the sort name when the
 * result is empty.
 */
#include "contacts/contactdisplayname.h"

namespace zv {

QString ContactDisplayName(const ContactEntry &entry, DisplayNameForm form)
{
    QString name;
    if (form == DisplayNameForm::LastFirst) {
        if (!entry.lastName.isEmpty())
            name = entry.lastName + QLatin1String(", ");
        name += entry.firstName;
    } else {
        if (!entry.firstName.isEmpty())
            name = entry.firstName + QLatin1Char(' ');
        name += entry.lastName;
    }
    // With only a last name, LastFirst gives "Smith, " and FirstLast gives "Smith", so neither is
    // empty.
    if (name.isEmpty() && !entry.sortName.isEmpty())
        return entry.sortName;
    return name;
}

}  // namespace zv
