/*
 * Checks the two read-only system option queries, ShortcutPointsHere and SentNoticeOn, against a
 * temporary device registry holding missing, well-formed, wrongly typed and oversized values. Each
 * shortcut case starts on its own fresh device, so no value from an earlier case can change the
 * result.
 */
#include "settings/systemintegration.h"

#include "platform/registry/programkeys.h"
#include "platform/registry/registry.h"
#include "tempdevice.h"

#include <gtest/gtest.h>

namespace {

using zv::Hive;

// The two system options read from the device registry, including bad and missing values.
TEST(SystemIntegration, ShortcutPointsHere)
{
    // The case table for value "1" of the shortcut key. The "too long" entry has a null command
    // and is recognised by its name in the loop. The "wrong type" entry's empty command is never
    // written, because asDword is tested first.
    const struct {
        const char *name;
        const char *command;  // null: no value; "" with type dword below
        bool asDword;
        bool expected;
    } cases[] = {
        {"missing", nullptr, false, false},
        {"program file", "\"\\Program Files\\Zorvane Text\\zorvanetext.exe\" /MAILLIST", false, true},
        {"other name in our folder", "\"\\Program Files\\Zorvane Text\\zt2.exe\" /MAILLIST", false, true},
        {"system messaging", "tmail.exe", false, false},
        {"case differs", "\\program files\\zorvane text\\ZORVANETEXT.EXE", false, false},
        {"installed program file", "\"/usr/bin/zorvanetext\" /MAILLIST", false, true},
        {"program file alone", "zorvanetext /MAILLIST", false, true},
        {"program file, case differs", "\"/usr/bin/ZORVANETEXT\" /MAILLIST", false, false},
        {"another program's file", "\"/usr/bin/zorvanetext-old\" /MAILLIST", false, false},
        {"the name inside another word", "\"/usr/bin/notzorvanetext\" /MAILLIST", false, false},
        {"wrong type", "", true, false},
        {"too long", nullptr, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        zvtest::TempDevice device;
        zv::Registry reg(device.Device().RegistryPath());
        zv::RegKey key;
        ASSERT_EQ(reg.CreateKey(Hive::LocalMachine, QString::fromLatin1(zv::kShortcutKeyPath), &key), zv::S_OK);
        // The "too long" value is 300 'a' characters followed by zorvanetext.exe, 315 characters
        // in all. Even though it ends in the program's file name, ShortcutPointsHere must still
        // report false for it.
        if (c.asDword)
            reg.SetDword(key, "1", 1);
        else if (c.command)
            reg.SetString(key, "1", c.command);
        else if (std::string(c.name) == "too long")
            reg.SetString(key, "1", QString(300, 'a') + "zorvanetext.exe");
        EXPECT_EQ(zv::ShortcutPointsHere(reg), c.expected);
    }
}

// The notice is on when the key or the value is missing. Only a dword equal to 1 turns it off: a
// dword of 2 or the string "1" leaves it on.
TEST(SystemIntegration, SentNoticeOn)
{
    zvtest::TempDevice device;
    zv::Registry reg(device.Device().RegistryPath());
    EXPECT_TRUE(zv::SentNoticeOn(reg));  // no key
    zv::RegKey key;
    ASSERT_EQ(reg.CreateKey(Hive::LocalMachine, QString::fromLatin1(zv::kSentNoticeKeyPath), &key), zv::S_OK);
    EXPECT_TRUE(zv::SentNoticeOn(reg));  // no value
    reg.SetDword(key, "SMSNoSentMsg", 1);
    EXPECT_FALSE(zv::SentNoticeOn(reg));
    reg.SetDword(key, "SMSNoSentMsg", 2);
    EXPECT_TRUE(zv::SentNoticeOn(reg));
    reg.SetString(key, "SMSNoSentMsg", "1");
    EXPECT_TRUE(zv::SentNoticeOn(reg));
}

}  // namespace
