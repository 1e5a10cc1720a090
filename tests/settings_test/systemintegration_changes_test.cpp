#include "settings/systemintegration.h"

#include "platform/launcher/launcher.h"
#include "platform/registry/programkeys.h"
#include "platform/registry/registry.h"
#include "platform/registry/settingchange.h"
#include "platform/ui/messageboxrecorder.h"
#include "platform/windows/windowsystem.h"
#include "privatexserver.h"
#include "tempdevice.h"
#include "waitfor.h"
#include "windowedprocess.h"

#include <gtest/gtest.h>

namespace {

using zv::Hive;

const QString kProgram = QStringLiteral("/opt/Zorvane Text/zorvanetext");

// A device registry with the system's Messaging entry, and the integration over it;
// programs "started" are recorded instead.
struct Fixture {
    explicit Fixture(bool withShortcutKey = true, QString programPath = kProgram)
        : registry(device.Device().RegistryPath(), &faults),
          launcher(registry, [this](const QStringList &argv) { started.append(argv); return true; }, device.Device()),
          integration(registry, boxes, windows, launcher, std::move(programPath))
    {
        zv::RegKey key;
        if (withShortcutKey) {
            registry.CreateKey(Hive::LocalMachine, QString::fromLatin1(zv::kShortcutKeyPath), &key);
            registry.SetString(key, "1", "tmail.exe");
            registry.SetString(key, "0", "TMAIL");
        }
        // The Messaging program stands in as a recorded command.
        registry.CreateKey(Hive::LocalMachine, "Software\\Zorvane\\Device\\Programs", &key);
        registry.SetString(key, "tmail.exe", "[\"/bin/true\",\"messaging\"]");
    }
    QString Value(const char *path, const char *name)
    {
        zv::RegKey key;
        QString text;
        if (zv::Succeeded(registry.OpenKey(Hive::LocalMachine, QString::fromLatin1(path), &key)))
            registry.QueryString(key, QString::fromLatin1(name), 4096, &text);
        return text;
    }
    uint32_t Broadcasts() { return zv::LastSettingChange(registry).count; }

    zvtest::TempDevice device;
    zv::FaultPlan faults{zv::kRegistryFaultPoints};
    zv::Registry registry;
    zv::MessageBoxRecorder boxes;
    zv::WindowSystem windows{":-1"};  // no display: nothing is found
    QList<QStringList> started;
    zv::Launcher launcher;
    zv::SystemIntegration integration;
};

// Taking over and restoring write what the Messaging key reads, and tell the shell.
TEST(SystemIntegrationChanges, TakeOverAndRestore)
{
    Fixture f;
    f.integration.TakeOverShortcut();
    EXPECT_EQ(f.Value(zv::kShortcutKeyPath, "1"), "\"/opt/Zorvane Text/zorvanetext\" /MAILLIST");
    EXPECT_EQ(f.Value(zv::kShortcutKeyPath, "0"), "ZorvexClass");
    EXPECT_TRUE(zv::ShortcutPointsHere(f.registry));
    EXPECT_EQ(f.Broadcasts(), 1u);
    EXPECT_EQ(zv::LastSettingChange(f.registry).parameter, zv::SPI_SETSHORTCUTS);
    f.integration.RestoreShortcut();
    EXPECT_EQ(f.Value(zv::kShortcutKeyPath, "1"), "tmail.exe");
    EXPECT_EQ(f.Value(zv::kShortcutKeyPath, "0"), "TMAIL");
    EXPECT_FALSE(zv::ShortcutPointsHere(f.registry));
    EXPECT_EQ(f.Broadcasts(), 2u);
    EXPECT_TRUE(f.boxes.Boxes().isEmpty());
}

// Every failure path: the right text (or none), no broadcast after a failed write, and
// the Messaging entry is never pointed at a cut or broken path.
TEST(SystemIntegrationChanges, FailuresOfTheShortcut)
{
    const struct {
        const char *name;
        bool keyExists;
        QString programPath;
        const char *failing;  // registry operation made to fail
        int skip;             // calls of it that succeed first
        const char *box;      // expected text, "" for none
        uint32_t broadcasts;
        const char *command;  // value "1" afterwards
    } cases[] = {
        {"key missing: only the broadcast", false, kProgram, nullptr, 0, "", 1, ""},
        {"first write fails", true, kProgram, "Registry.Set", 0, "Error: Registry - Unable to Register", 0, "tmail.exe"},
        {"second write fails", true, kProgram, "Registry.Set", 1, "Error: Registry - Unable to Register", 0,
         "\"/opt/Zorvane Text/zorvanetext\" /MAILLIST"},
        {"path too long for the command line", true, "/" + QString(242, 'z'), nullptr, 0,
         "Error: Registry - Unable to Register", 0, "tmail.exe"},
        {"path holding a quote", true, "/opt/a\"b/zorvanetext", nullptr, 0, "Error: Registry - Unable to Register", 0,
         "tmail.exe"},
        {"unknown program path", true, "", nullptr, 0, "Error: Registry - Unable to Register", 0, "tmail.exe"},
        {"longest path that fits", true, "/Zorvane/" + QString(233, 'z'), nullptr, 0, "", 1, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f(c.keyExists, c.programPath);
        if (c.failing)
            f.faults.FailAfter(c.failing, c.skip);
        f.integration.TakeOverShortcut();
        f.faults.Clear();
        if (*c.box) {
            ASSERT_EQ(f.boxes.Boxes().size(), 1);
            EXPECT_EQ(f.boxes.Boxes().first().text, c.box);
            EXPECT_EQ(f.boxes.Boxes().first().caption, "");
            EXPECT_EQ(f.boxes.Boxes().first().style, zv::MB_ICONEXCLAMATION);
        } else {
            EXPECT_TRUE(f.boxes.Boxes().isEmpty());
        }
        EXPECT_EQ(f.Broadcasts(), c.broadcasts);
        if (c.command)
            EXPECT_EQ(f.Value(zv::kShortcutKeyPath, "1"), c.command);
        else  // written whole, and read back as ours with the 510-byte buffer
            EXPECT_TRUE(zv::ShortcutPointsHere(f.registry));
    }
}

// The sent notice: off writes 1, on deletes the value; failures as the system reports them.
TEST(SystemIntegrationChanges, SentNotice)
{
    Fixture f;
    EXPECT_TRUE(zv::SentNoticeOn(f.registry));
    f.integration.SetSentNotice(false);
    EXPECT_FALSE(zv::SentNoticeOn(f.registry));
    f.integration.SetSentNotice(true);
    EXPECT_TRUE(zv::SentNoticeOn(f.registry));
    zv::RegKey key;
    ASSERT_EQ(f.registry.OpenKey(Hive::LocalMachine, QString::fromLatin1(zv::kSentNoticeKeyPath), &key), zv::S_OK);
    uint32_t value = 0;
    EXPECT_NE(f.registry.QueryDword(key, "SMSNoSentMsg", &value), zv::S_OK);  // deleted, not set to 0
    EXPECT_EQ(f.Broadcasts(), 2u);

    f.faults.Fail("Registry.Set");
    f.integration.SetSentNotice(false);
    f.faults.Clear();
    ASSERT_EQ(f.boxes.Boxes().size(), 1);
    EXPECT_EQ(f.boxes.Boxes().first().text, "Error: Registry - Unable to Set Notify Off");
    EXPECT_EQ(f.Broadcasts(), 2u);

    f.faults.Fail("Registry.CreateKey", zv::E_FAIL, 1);
    f.integration.SetSentNotice(false);  // cannot make the key: only the broadcast
    f.faults.Fail("Registry.OpenKey", zv::E_FAIL, 1);
    f.integration.SetSentNotice(true);   // cannot open it: only the broadcast
    f.faults.Clear();
    EXPECT_EQ(f.boxes.Boxes().size(), 1);
    EXPECT_EQ(f.Broadcasts(), 4u);
}

// "Outlook Mail": tmail.exe alone, or with zvmailmon from our folder on our device
// while the Messaging entry points here.
TEST(SystemIntegrationChanges, StartSystemMessaging)
{
    Fixture f;
    f.integration.StartSystemMessaging(false);
    ASSERT_EQ(f.started.size(), 1);
    EXPECT_EQ(f.started[0], (QStringList{"/bin/true", "messaging"}));
    f.started.clear();
    f.integration.StartSystemMessaging(true);
    ASSERT_EQ(f.started.size(), 2);
    EXPECT_EQ(f.started[1], (QStringList{"/opt/Zorvane Text/zvmailmon", "--device", f.device.Device().Path()}));

    Fixture noPath(true, QString());
    noPath.integration.StartSystemMessaging(true);
    EXPECT_EQ(noPath.started.size(), 1);  // the monitor cannot be found without our path
    EXPECT_FALSE(f.integration.CloseSystemMessaging());  // no display: nothing to close
}

// The system Messaging window (the real stand-in) is closed by its class.
TEST(SystemIntegrationChanges, CloseSystemMessagingClosesTheStandIn)
{
    if (!zvtest::PrivateXServer::Installed())
        GTEST_SKIP() << "Xvfb is not installed";
    zvtest::PrivateXServer server;
    ASSERT_TRUE(server.Start());
    zvtest::TempDevice device;
    zvtest::WindowedProcess standIn(QStringLiteral(ZVDEVICE_PATH), {"--device", device.Device().Path(), "messaging-app"},
                                    server.Display());
    zv::WindowSystem windows(server.Display());
    ASSERT_TRUE(zvtest::WaitFor([&] { return windows.FindWindowByClass("Inbox.MainWnd") != 0; }));
    Fixture f;
    zv::SystemIntegration integration(f.registry, f.boxes, windows, f.launcher, kProgram);
    EXPECT_TRUE(integration.CloseSystemMessaging());
    ASSERT_TRUE(standIn.WaitForExit(10000));
    EXPECT_EQ(standIn.ExitCode(), 0);
    EXPECT_FALSE(integration.CloseSystemMessaging());
}

}  // namespace
