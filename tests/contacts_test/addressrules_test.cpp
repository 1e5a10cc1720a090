/*
 * Checks the address helpers against fixed cases: DigitsOnly and LooksLikeEmail on single strings,
 * then AddressesMatch, which decides whether two addresses belong to the same correspondent in a
 * phone or a text field. Every match case runs in both argument orders and again through
 * PrepareAddress, and a grid of samples ties the prepared form to the plain rule.
 */
#include "platform/pim/addressrules.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(AddressRules, DigitsOnlyAndLooksLikeEmail)
{
    // Every character other than an ASCII digit is dropped, so punctuation, letters and spaces
    // vanish while the digits keep their order.
    EXPECT_EQ(DigitsOnly("+1 (555) 123-4567"), "15551234567");
    EXPECT_EQ(DigitsOnly("*#06# abc 0"), "060");
    EXPECT_EQ(DigitsOnly(""), "");
    EXPECT_EQ(DigitsOnly("٣٤"), "") << "only ASCII digits count";

    struct Case { const char *text; bool email; };
    const Case cases[] = {
        {"ann@example.org", true}, {"a.b@c", true}, {".@", true}, {"ann@example", false},
        {"www.example.org", false}, {"", false}, {"+44 7700 900123", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LooksLikeEmail(c.text), c.email);
    }
}

// The rule decides which conversation a message joins: every case here is a
// promise to users whose messages are already grouped by it.
TEST(AddressRules, MatchingRule)
{
    struct Case {
        const char *name;
        const char *a, *b;
        bool phone;
        bool match;
    };
    // In the phone field both sides are cut to digits and one must contain the other: '+1 (555)
    // 123-4567' becomes '15551234567', which contains '5551234567', while '447700900123' and
    // '07700900123' contain neither way. If either side looks like an e-mail address, both are
    // compared as written.
    const Case cases[] = {
        {"national number inside international", "+1 (555) 123-4567", "5551234567", true, true},
        {"no trunk-prefix handling", "+44 7700 900123", "07700900123", true, false},
        {"three digits never match", "123", "123", true, false},
        {"three digits never match, even inside", "123", "51234", true, false},
        {"four digits match anything containing them", "1234", "+49 (0)30 1234 999", true, true},
        {"contained either way", "5551234567", "+1 555 123 4567", true, true},
        {"equal numbers", "5551234567", "5551234567", true, true},
        {"letters dropped from phones", "CALL-5551234", "555 1234", true, true},
        {"e-mail side compared as text in phone field", "ann@ex.org", "ann@ex.org", true, true},
        {"e-mail side: no digit reduction", "12345678", "x12345678@ex.org", true, true},
        {"e-mail side: formatting then differs", "1234-5678", "12345678@ex.org", true, false},
        {"text field is case-sensitive", "Ann@Ex.org", "ann@ex.org", false, false},
        {"text field contains", "ann@ex.org", "mailto:ann@ex.org", false, true},
        {"text field keeps formatting", "+1 555 1234", "15551234", false, false},
        {"short text never matches", "a@b", "a@b", false, false},
        {"four characters are enough", "a@b.", "a@b.", false, true},
        {"empty never matches", "", "", true, false},
        {"non-digits only reduce to empty", "abcd", "abcd", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AddressesMatch(c.a, c.b, c.phone), c.match);
        EXPECT_EQ(AddressesMatch(c.b, c.a, c.phone), c.match) << "the rule is symmetric";
        EXPECT_EQ(AddressesMatch(PrepareAddress(c.a), PrepareAddress(c.b), c.phone), c.match);
    }
}

// The prepared form exists only for speed: over a spread of addresses it must give
// the plain rule's answer every time.
TEST(AddressRules, PreparedFormAgreesWithRule)
{
    const char *samples[] = {"", "1", "123", "1234", "+1 (555) 123-4567", "5551234567",
                             "07700900123", "+44 7700 900123", "ann@ex.org", "ANN@EX.ORG",
                             "1234@ex.org", "www.ex.org", "abc", "12-34", "x@y", "55.5123"};
    // Every ordered pair of the 16 samples in both fields gives 512 comparisons, including each
    // sample against itself and against the empty string.
    for (const char *a : samples) {
        for (const char *b : samples) {
            for (bool phone : {true, false}) {
                SCOPED_TRACE(std::string(a) + " | " + b + (phone ? " phone" : " text"));
                EXPECT_EQ(AddressesMatch(PrepareAddress(a), PrepareAddress(b), phone),
                          AddressesMatch(a, b, phone));
            }
        }
    }
}
