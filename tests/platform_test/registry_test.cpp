#include "platform/registry/registry.h"

#include "tempdevice.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace {

using zv::Hive;
using zv::RegKey;
using zv::Registry;

// Keys must be created before use, open must fail on a missing key, and paths compare
// without case and with either slash, because callers write them in different ways.
TEST(Registry, KeysCreateOpenAndDeleteTree)
{
    zvtest::TempDevice device;
    Registry reg(device.Device().RegistryPath());
    ASSERT_TRUE(reg.IsOpen());
    RegKey key;
    EXPECT_EQ(reg.OpenKey(Hive::CurrentUser, "\\Software\\Quendry\\ZorvaneText\\Settings", &key),
              zv::ERROR_FILE_NOT_FOUND_RESULT);
    ASSERT_EQ(reg.CreateKey(Hive::CurrentUser, "\\Software\\Quendry\\ZorvaneText\\Settings", &key),
              zv::S_OK);
    ASSERT_EQ(reg.SetDword(key, "FONTHGT", 26), zv::S_OK);
    RegKey parent;
    EXPECT_EQ(reg.OpenKey(Hive::CurrentUser, "software/QUENDRY", &parent), zv::S_OK);
    EXPECT_EQ(reg.OpenKey(Hive::LocalMachine, "Software\\Quendry", &parent),
              zv::ERROR_FILE_NOT_FOUND_RESULT);

    // A sibling whose name starts the same must survive the tree deletion.
    RegKey sibling;
    ASSERT_EQ(reg.CreateKey(Hive::CurrentUser, "Software\\QuendryOther", &sibling), zv::S_OK);
    ASSERT_EQ(reg.SetDword(sibling, "X", 1), zv::S_OK);

    EXPECT_EQ(reg.DeleteKeyTree(Hive::CurrentUser, "\\Software\\Quendry"), zv::S_OK);
    EXPECT_EQ(reg.OpenKey(Hive::CurrentUser, "Software\\Quendry\\ZorvaneText\\Settings", &key),
              zv::ERROR_FILE_NOT_FOUND_RESULT);
    uint32_t value = 0;
    EXPECT_EQ(reg.QueryDword(sibling, "X", &value), zv::S_OK);
    EXPECT_EQ(value, 1u);
    // Writing through a handle whose key was deleted fails instead of resurrecting values.
    EXPECT_LT(reg.SetDword(key, "FONTHGT", 1), 0);
    EXPECT_EQ(reg.DeleteKeyTree(Hive::CurrentUser, "Software\\Quendry"),
              zv::ERROR_FILE_NOT_FOUND_RESULT);
}

// A value of the wrong type or size, or longer than the caller's buffer, is a failed read
// that leaves the caller's default alone: that is what keeps bad registry data harmless.
TEST(Registry, TypedReadsRefuseBadValues)
{
    zvtest::TempDevice device;
    Registry reg(device.Device().RegistryPath());
    RegKey key;
    ASSERT_EQ(reg.CreateKey(Hive::CurrentUser, "K", &key), zv::S_OK);
    ASSERT_EQ(reg.SetDword(key, "dword", 0x01020304), zv::S_OK);
    ASSERT_EQ(reg.SetString(key, "text", "abc"), zv::S_OK);
    ASSERT_EQ(reg.SetRaw(key, "short", zv::REG_DWORD, QByteArray(2, '\1')), zv::S_OK);
    ASSERT_EQ(reg.SetRaw(key, "long", zv::REG_DWORD, QByteArray(8, '\1')), zv::S_OK);
    ASSERT_EQ(reg.SetRaw(key, "odd", zv::REG_SZ, QByteArray("a\0b", 3)), zv::S_OK);

    struct Case {
        const char *name;  // value name
        bool dwordOk;      // QueryDword succeeds
        int bufferBytes;   // for QueryString
        bool stringOk;     // QueryString succeeds
        const char *text;  // expected text when it does
    } cases[] = {
        {"dword", true, 520, false, ""},
        {"text", false, 8, true, "abc"},
        {"text", false, 7, false, ""},  // 8 bytes with the terminator do not fit 7
        {"short", false, 520, false, ""},
        {"long", false, 520, false, ""},
        {"odd", false, 520, true, "a"},
        {"missing", false, 520, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.bufferBytes));
        uint32_t value = 77;
        EXPECT_EQ(zv::Succeeded(reg.QueryDword(key, c.name, &value)), c.dwordOk);
        if (!c.dwordOk) {
            EXPECT_EQ(value, 77u);
        }
        QString text = "default";
        EXPECT_EQ(zv::Succeeded(reg.QueryString(key, c.name, c.bufferBytes, &text)), c.stringOk);
        EXPECT_EQ(text, c.stringOk ? QString(c.text) : QString("default"));
    }
    uint32_t value = 0;
    EXPECT_EQ(reg.QueryDword(key, "dword", &value), zv::S_OK);
    EXPECT_EQ(value, 0x01020304u);
    EXPECT_EQ(reg.DeleteValue(key, "dword"), zv::S_OK);
    EXPECT_EQ(reg.DeleteValue(key, "dword"), zv::ERROR_FILE_NOT_FOUND_RESULT);
}

// Every operation can be made to fail so the program's failure paths can be reached.
TEST(Registry, FaultPlanFailsEachOperation)
{
    zvtest::TempDevice device;
    zv::FaultPlan faults{zv::kRegistryFaultPoints};
    Registry reg(device.Device().RegistryPath(), &faults);
    RegKey key;
    ASSERT_EQ(reg.CreateKey(Hive::CurrentUser, "K", &key), zv::S_OK);
    ASSERT_EQ(reg.SetDword(key, "v", 1), zv::S_OK);
    uint32_t v = 0;
    QString s;
    const struct {
        const char *op;
        std::function<zv::Result()> call;
    } cases[] = {
        {"Registry.OpenKey", [&] { return reg.OpenKey(Hive::CurrentUser, "K", &key); }},
        {"Registry.CreateKey", [&] { return reg.CreateKey(Hive::CurrentUser, "K2", &key); }},
        {"Registry.Query", [&] { return reg.QueryDword(key, "v", &v); }},
        {"Registry.Set", [&] { return reg.SetDword(key, "v", 2); }},
        {"Registry.Set", [&] { return reg.SetString(key, "s", "x"); }},
        {"Registry.DeleteValue", [&] { return reg.DeleteValue(key, "v"); }},
        {"Registry.DeleteKeyTree", [&] { return reg.DeleteKeyTree(Hive::CurrentUser, "K"); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.op);
        faults.Fail(c.op, zv::E_FAIL, 1);
        EXPECT_EQ(c.call(), zv::E_FAIL);
    }
    EXPECT_EQ(reg.QueryDword(key, "v", &v), zv::S_OK);
    EXPECT_EQ(v, 1u);
}

// The file is private, and a file that is not a database leaves every operation failing
// without a crash, so the program falls back to its defaults.
TEST(Registry, FileModeAndUnreadableFile)
{
    zvtest::TempDevice device;
    {
        Registry reg(device.Device().RegistryPath());
        ASSERT_TRUE(reg.IsOpen());
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(device.Device().RegistryPath()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    QFile junk(device.FilePath("junk.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    Registry bad(device.FilePath("junk.db"));
    EXPECT_FALSE(bad.IsOpen());
    RegKey key;
    EXPECT_LT(bad.CreateKey(Hive::CurrentUser, "K", &key), 0);
    EXPECT_LT(bad.OpenKey(Hive::CurrentUser, "", &key), 0);

    Registry missing(device.FilePath("no/such/folder/registry.db"));
    EXPECT_FALSE(missing.IsOpen());
}

// Two connections (as two processes would have) writing at once lose nothing.
TEST(Registry, ConcurrentWritersLoseNothing)
{
    zvtest::TempDevice device;
    Registry a(device.Device().RegistryPath());
    Registry b(device.Device().RegistryPath());
    RegKey ka, kb;
    ASSERT_EQ(a.CreateKey(Hive::CurrentUser, "K", &ka), zv::S_OK);
    ASSERT_EQ(b.CreateKey(Hive::CurrentUser, "K", &kb), zv::S_OK);
    auto writer = [](Registry &reg, const RegKey &key, const char *prefix) {
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(reg.SetDword(key, QString("%1%2").arg(prefix).arg(i), uint32_t(i)), zv::S_OK);
    };
    std::thread ta(writer, std::ref(a), ka, "a");
    std::thread tb(writer, std::ref(b), kb, "b");
    ta.join();
    tb.join();
    uint32_t v = 0;
    EXPECT_EQ(a.QueryDword(ka, "b49", &v), zv::S_OK);
    EXPECT_EQ(v, 49u);
    EXPECT_EQ(b.QueryDword(kb, "a49", &v), zv::S_OK);
}

}  // namespace
