/*
 * Checks how recipient strings are taken apart: AddressPart and NamePart on '"Name" <address>'
 * forms with well-formed and malformed quoting, and UnquoteText on its own.
 */
#include "contacts/addresstext.h"

#include <gtest/gtest.h>

using namespace zv;

// Recipients arrive as '"Name" <address>' from the command line and the store; the
// address part is what is sent to, so a quote in the wrong place must not leak in.
TEST(AddressText, SplitsNameAndAddress)
{
    struct Case {
        const char *name;
        const char *text;
        const char *address;
        const char *namePart;
    };
    // Without a closed pair of quotes the whole text is the address with its angle brackets
    // removed, as '<555> "' gives '555 "', while the name part keeps the brackets and loses only
    // leading blanks and line breaks.
    const Case cases[] = {
        {"quoted name and bracketed address", "\"Ann Lee\" <+44 7700 900123>", "+44 7700 900123", "Ann Lee"},
        {"no quotes", "  <5551234>\r\n", "5551234", "<5551234>"},
        {"bare number", "  5551234", "5551234", "5551234"},
        {"leading blanks before the name", "  \"Ann\"<ann@ex.org>", "ann@ex.org", "Ann"},
        {"one quote only", "Ann\" <555>", "Ann\" 555", "Ann\" <555>"},
        {"quote as last character", "<555> \"", "555 \"", "<555> \""},
        {"empty quotes", "\"\" 5551234", "5551234", ""},
        {"line breaks inside name", "\"Ann\r\nLee\" 555", "555", "AnnLee"},
        {"trailing blanks kept", "\"Ann \" 555  ", "555  ", "Ann "},
        {"empty", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AddressPart(c.text), c.address);
        EXPECT_EQ(NamePart(c.text), c.namePart);
    }
}

TEST(AddressText, UnquoteText)
{
    struct Case { const char *text; const char *result; };
    // Quotes are stripped only when the text, past its leading blanks, starts and ends with one
    // and holds at least one character between them; leading blanks go in every case.
    const Case cases[] = {
        {"\"Ann\"", "Ann"}, {"  \"Ann Lee\"", "Ann Lee"}, {"\"a\"", "a"},
        {"\"\"", "\"\""}, {"\"", "\""}, {"\"Ann", "\"Ann"}, {"\"Ann\" ", "\"Ann\" "},
        {"\"\"x\"\"", "\"x\""}, {"  plain ", "plain "}, {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UnquoteText(c.text), c.result);
    }
}
