// Reading what a modem gives: its timestamps in every form ModemManager has used, and
// texts that a D-Bus string cannot carry but a modem's raw data can.
#include "platform/modem/modemsms.h"
#include "platform/modem/modemtimestamp.h"

#include <gtest/gtest.h>

using namespace zv::modem;

// A wrong offset shifts a text hours away from its neighbours in the conversation.
TEST(ModemTimestamp, ReadsEveryFormInUtc)
{
    struct Case {
        const char *text;  // as the modem gave it
        const char *utc;   // ISO 8601 UTC; empty: unreadable
    };
    const Case cases[] = {
        {"2026-12-16T15:04:05+01:00", "2026-12-16T14:04:05Z"},
        {"2026-12-16T15:04:05+01", "2026-12-16T14:04:05Z"},
        {"2026-12-16T15:04:05-0330", "2026-12-16T18:34:05Z"},
        {"2026-12-16T15:04:05Z", "2026-12-16T15:04:05Z"},
        {"2026-12-16T15:04:05", "2026-12-16T15:04:05Z"},
        // ModemManager before 1.2: the offset in whole hours (read as quarter hours,
        // "+01" was 45 minutes wrong).
        {"261216150405+01", "2026-12-16T14:04:05Z"},
        {"261216150405+04", "2026-12-16T11:04:05Z"},
        {"261216150405-05", "2026-12-16T20:04:05Z"},
        {"261216150405+14", "2026-12-16T01:04:05Z"},
        {"261216150405-00", "2026-12-16T15:04:05Z"},
        {"261216150405+15", ""},
        {"261216150405-22", ""},
        {"261216150405", "2026-12-16T15:04:05Z"},
        {"  2026-12-16T15:04:05+01:00 ", "2026-12-16T14:04:05Z"},
        {"", ""},
        {"yesterday", ""},
        {"261332150405+04", ""},
        {"261216150405+99", ""},
        {"2026-13-16T15:04:05+01:00", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QDateTime parsed = ParseModemTimestamp(QString::fromLatin1(c.text));
        if (*c.utc == '\0') {
            EXPECT_FALSE(parsed.isValid());
            continue;
        }
        ASSERT_TRUE(parsed.isValid());
        EXPECT_EQ(parsed.toString(Qt::ISODate), QString::fromLatin1(c.utc));
    }
}

// A NUL cuts a text short wherever it is handled as a C string, and an unpaired
// surrogate is not text at all: both must be gone before the text is stored.
TEST(ModemSms, CleanTextDropsNulAndReplacesBrokenSurrogates)
{
    struct Case {
        const char *name;  // what is in the text
        QString in;        // as read
        QString out;       // as stored
        bool changed;      // whether anything was altered
    };
    const QChar high(0xD83D), low(0xDE00), fffd(QChar::ReplacementCharacter);
    const Case cases[] = {
        {"plain", QStringLiteral("hello"), QStringLiteral("hello"), false},
        {"emoji pair", QString(high) + low, QString(high) + low, false},
        {"NUL inside", QString::fromUtf16(u"a\0b", 3), QStringLiteral("ab"), true},
        {"only NUL", QString(QChar(0)), QString(), true},
        {"lone high", QStringLiteral("a") + high + QStringLiteral("b"), QStringLiteral("a") + fffd + QStringLiteral("b"), true},
        {"lone low", QString(low) + QStringLiteral("x"), QString(fffd) + QStringLiteral("x"), true},
        {"high at end", QStringLiteral("x") + high, QStringLiteral("x") + fffd, true},
        {"reversed pair", QString(low) + high, QString(fffd) + fffd, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        bool changed = !c.changed;
        EXPECT_EQ(ModemSms::CleanText(c.in, &changed), c.out);
        EXPECT_EQ(changed, c.changed);
    }
}
