/*
 * Checks the command-line rules as plain functions. Parse turns the program text into a launch
 * request, and ProgramText removes the shell's own options and quotes what is left. ScreenSize
 * reads the screen option, and TypeFromOemInfo maps a device string to a keyboard family number.
 */
#include "shell/commandline.h"
#include "shell/keyboardlayout.h"

#include <gtest/gtest.h>

namespace {

using zv::CommandLine;

// The three ways the program is started, and texts that must change nothing.
TEST(CommandLine, ParseRules)
{
    // `recipient` is the raw text after the first -to, with its leading space. `mailList` is true
    // only when MAILLIST is present, in exactly that case, and no quoted "SMS" transport is given.
    const struct {
        const char *name;
        QString text;
        bool mailList;
        QString recipient;
    } cases[] = {
        {"empty", "", false, ""},
        {"plain MAILLIST", "/MAILLIST", true, ""},
        {"case matters", "/maillist", false, ""},
        {"compose request", "/MAILLIST -transport \"SMS\" -to \"Ann Lee\" <+15551234>", false,
         " \"Ann Lee\" <+15551234>"},
        {"transport without MAILLIST", "-transport \"SMS\" -to x", false, ""},
        {"to without transport", "MAILLIST -to 123", true, " 123"},
        {"first -to wins", "MAILLIST -transport \"SMS\" -to a-to b", false, " a-to b"},
        {"unquoted SMS keeps the chooser", "MAILLIST -transport SMS", true, ""},
        {"very long", "MAILLIST -transport \"SMS\" -to " + QString(5000, '9'), false,
         " " + QString(5000, '9')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const zv::LaunchRequest r = CommandLine::Parse(c.text);
        EXPECT_EQ(r.mailList, c.mailList);
        EXPECT_EQ(r.recipientText, c.recipient);
    }
}

// Our own options never reach the rules: a device folder named "-to" or "MAILLIST"
// must not turn a plain start into a request.
TEST(CommandLine, OwnOptionsAreRemoved)
{
    // ProgramText drops --device, --screen, --screenshot and --keys together with their values, in
    // both the spaced and the = forms, wherever they stand. The SMS transport and a recipient
    // containing a space come back in double quotes, and an already quoted value is not quoted
    // again.
    const struct {
        const char *name;
        QStringList args;
        QString text;
    } cases[] = {
        {"device folder", {"--device", "/tmp/MAILLIST-to-x"}, ""},
        {"device= form", {"--device=/tmp/-to", "--screen", "480x640"}, ""},
        {"screenshot", {"--screenshot", "/tmp/MAILLIST.png"}, ""},
        {"request kept", {"--screen=240x320", "MAILLIST", "-transport", "SMS", "-to", "Ann <1>"},
         "MAILLIST -transport \"SMS\" -to \"Ann <1>\""},
        {"already quoted", {"MAILLIST", "-transport", "\"SMS\""}, "MAILLIST -transport \"SMS\""},
        {"keys after the recipient", {"MAILLIST", "-transport", "SMS", "-to", "+15550100", "--keys", "Down"},
         "MAILLIST -transport \"SMS\" -to +15550100"},
        {"keys= form", {"--keys=Down,Return", "MAILLIST"}, "MAILLIST"},
        {"dangling option", {"--device"}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CommandLine::ProgramText(c.args), c.text);
    }
    // A folder path that contains MAILLIST, passed through ProgramText and then Parse, still
    // starts no mail-list request.
    EXPECT_FALSE(CommandLine::Parse(CommandLine::ProgramText({"--device", "/x/MAILLIST"})).mailList);
}

TEST(CommandLine, ScreenSize)
{
    // A missing, unparsable, zero or oversized --screen value falls back to 240x320, and the
    // separator may be an upper-case X.
    const struct {
        QStringList args;
        QSize size;
    } cases[] = {
        {{}, QSize(240, 320)},
        {{"--screen", "480x640"}, QSize(480, 640)},
        {{"--screen=176x220"}, QSize(176, 220)},
        {{"--screen", "320X240"}, QSize(320, 240)},
        {{"--screen", "0x100"}, QSize(240, 320)},
        {{"--screen", "99999x2"}, QSize(240, 320)},
        {{"--screen", "abc"}, QSize(240, 320)},
        {{"--screen"}, QSize(240, 320)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(CommandLine::ScreenSize(c.args), c.size);
    }
}

// The keyboard family decides how the type-ahead search reads keys; a wrong family
// makes the search useless on that phone.
TEST(KeyboardLayout, TypeFromOemInfo)
{
    // -1 means no family matched. The cases pin exact spellings: MotoQ9x gets plain MotoQ's 0,
    // MotoQ Nor misses the 1 of MotoQ Norm, and SPH-i32 and Treo 500 match nothing.
    const struct {
        const char *oem;
        int type;
    } cases[] = {
        {"", -1},
        {"MotoQ", 0},
        {"MotoQ9c", 2},
        {"MotoQ9M", 2},
        {"MotoQ9e", 2},
        {"MotoQ9x", 0},
        {"MotoQ2", 2},
        {"MotoQ Norm", 1},
        {"MotoQ 9c", 0},
        {"MotoQ Nor", 0},
        {"SGH-i617", 5},
        {"SGH-i607", 3},
        {"SG", 3},
        {"SPH-i325", 4},
        {"SPH-i32", -1},
        {"T-Mobile Dash", 6},
        {"HTC S620", 6},
        {"HTC S630", -1},
        {"Treo500v", 8},
        {"Palm Treo 750", 7},
        {"Treo 500", -1},
        {"QEMU Standard PC", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.oem);
        EXPECT_EQ(zv::KeyboardLayout::TypeFromOemInfo(QString::fromLatin1(c.oem)), c.type);
    }
}

}  // namespace
