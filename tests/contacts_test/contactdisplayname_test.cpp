/*
 * Checks ContactDisplayName in both its last-first and first-last forms, against a table of
 * entries that each set a sort name, a first name and a last name.
 */
#include "contacts/contactdisplayname.h"

#include <gtest/gtest.h>

using namespace zv;

// Both forms keep the separator of a missing part; the sort name stands in only
// when both names are empty.
TEST(ContactDisplayName, BothForms)
{
    // Each row holds a trace label, the three inputs and the two expected results; for example,
    // only "Lee" gives "Lee, " and "Lee".
    struct Case {
        const char *name;
        const char *sortName, *firstName, *lastName;
        const char *lastFirst, *firstLast;
    };
    const Case cases[] = {
        {"both names", "Lee, Ann", "Ann", "Lee", "Lee, Ann", "Ann Lee"},
        {"only sort name", "ACME Taxis", "", "", "ACME Taxis", "ACME Taxis"},
        {"only last name", "Lee", "", "Lee", "Lee, ", "Lee"},
        {"only first name", "Ann", "Ann", "", "Ann", "Ann "},
        {"nothing at all", "", "", "", "", ""},
        {"sort name ignored when a name exists", "Zed", "Ann", "", "Ann", "Ann "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh entry per case sets only the three name fields, so nothing carries over from an
        // earlier case.
        ContactEntry entry;
        entry.sortName = QString::fromUtf8(c.sortName);
        entry.firstName = QString::fromUtf8(c.firstName);
        entry.lastName = QString::fromUtf8(c.lastName);
        EXPECT_EQ(ContactDisplayName(entry, DisplayNameForm::LastFirst), c.lastFirst);
        EXPECT_EQ(ContactDisplayName(entry, DisplayNameForm::FirstLast), c.firstLast);
    }
}
