#include "resources/stringtable.h"

#include <gtest/gtest.h>

namespace {

// Texts are shown exactly as the system has them, misspellings and double blanks included;
// a typo "fixed" here would make the program disagree with every screen the user knows.
TEST(StringTable, TextsAreExact)
{
    const struct {
        int id;
        const char *text;
    } cases[] = {
        {1, "Zorvane Text"},
        {3, "No Text Mesages Found."},
        {4, "Zorvane Text Options"},
        {36, "Note:  A power down might be required for all settings to take effect."},
        {56, "New Message"},
        {57, "Message"},
        {62, "Are you sure you want to delete ALL '%s' messages for contact '%s'?"},
        {74, "Tan"},
        {81, "Dark Green"},
        {101, "FindSMSMessage Store Failed"},
        {102, "No Message Typed."},
        {103, "Error: Registry - Unable to Register"},
        {104, "Error: Person not Selected"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(zv::HasResourceString(c.id));
        EXPECT_EQ(zv::LoadResourceString(c.id), QString::fromUtf8(c.text));
    }
    EXPECT_TRUE(zv::LoadResourceString(63).contains("\"Save copies of sent items\""));
}

// A missing number must give an empty text, never a neighbour's text.
TEST(StringTable, MissingNumbersAreEmpty)
{
    for (int id : {0, -1, 5, 24, 37, 60, 66, 75, 79, 82, 100000}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(zv::HasResourceString(id));
        EXPECT_TRUE(zv::LoadResourceString(id).isEmpty());
    }
}

}  // namespace
