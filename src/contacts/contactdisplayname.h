#pragma once
// The two ways a contact's name is shown.
#include "contacts/contactentry.h"

namespace zv {

enum class DisplayNameForm {
    LastFirst,  // "Last, First": the contact list of the recipient chooser
    FirstLast,  // "First Last": the recipient above a new message
};

/// The name in `form`. A missing part leaves its separator in place ("Smith, " and
/// "Ann "); when both names are empty the sort name stands in.
QString ContactDisplayName(const ContactEntry &entry, DisplayNameForm form);

}  // namespace zv
