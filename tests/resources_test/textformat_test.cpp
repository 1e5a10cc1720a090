#include "resources/textformat.h"

#include <gtest/gtest.h>

using zv::FormatText;

// Texts come from the string table and arguments from messages: neither may make the
// formatter read or print more than it was given.
TEST(TextFormat, FillsPlaceholdersSafely)
{
    struct Case { const char *name; QString got; const char *expected; };
    const Case cases[] = {
        {"in order", FormatText(QStringLiteral("Last Message: %d/%d %s"), {3, 14, QStringLiteral("9:05p")}),
         "Last Message: 3/14 9:05p"},
        {"missing argument", FormatText(QStringLiteral("(Error:%s)"), {}), "(Error:)"},
        {"argument holding a format", FormatText(QStringLiteral("#: %s"), {QStringLiteral("%s%d%n")}),
         "#: %s%d%n"},
        {"percent and unknown", FormatText(QStringLiteral("100%% %x %"), {1}), "100% %x %"},
        {"extra arguments", FormatText(QStringLiteral("%s"), {QStringLiteral("a"), QStringLiteral("b")}), "a"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, QString::fromUtf8(c.expected));
    }
}
