// The own-number rule: a text to the device's own number comes back to it, so the
// rule decides whether a message appears in the Inbox.
#include "platform/messaging/phonedigits.h"

#include <gtest/gtest.h>

// Numbers are written with blanks, brackets, dashes and a plus; only the digits say
// which number it is. A text without digits must never count as the own number.
TEST(PhoneDigits, SameDigitsWhateverElse)
{
    const struct {
        const char *first;
        const char *second;
        bool same;
    } cases[] = {
        {"+15550100", "+15550100", true},
        {"+1 (555) 010-0", "15550100", true},
        {"\xD9\xA1\xD9\xA2\xD9\xA3", "123", true},  // Arabic-Indic digits
        {"+15550100", "+15550101", false},
        {"+15550100", "5550100", false},          // national form: another number here
        {"15550100", "155501000", false},
        {"", "", false},
        {"abc", "abc", false},
        {"+", "", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        EXPECT_EQ(zv::SameDigits(QString::fromUtf8(c.first), QString::fromUtf8(c.second)), c.same);
        EXPECT_EQ(zv::SameDigits(QString::fromUtf8(c.second), QString::fromUtf8(c.first)), c.same);
    }
}
