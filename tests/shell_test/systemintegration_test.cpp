// The running program and the device's Messaging entry: a change made by another
// process (the device's own settings, an uninstall) is picked up through the
// setting-change notice; the program's own notices do not overwrite what the user chose.
#include "platform/registry/settingchange.h"
#include "shellfixture.h"
#include "waitfor.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

int RunZvdevice(const zvtest::TempDevice &device, const QStringList &args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ZORVANE_DEVICE"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ZVDEVICE_PATH), QStringList{"--device", device.Device().Path()} + args);
    return process.waitForFinished(60000) ? process.exitCode() : -1;
}

// Another process points the Messaging entry here and back: the option follows it.
TEST(SystemIntegrationInProgram, NoticeOfAnotherProcessIsPickedUp)
{
    zvtest::ShellFixture f;
    EXPECT_FALSE(f.settings.shortcutPointsHere);
    ASSERT_EQ(RunZvdevice(f.device, {"messaging-entry", "\"/opt/Zorvane Text/zorvanetext\" /MAILLIST", "ZorvexClass"}), 0);
    EXPECT_TRUE(zvtest::WaitFor([&] { return f.settings.shortcutPointsHere; }));
    ASSERT_EQ(RunZvdevice(f.device, {"messaging-entry", "tmail.exe", "TMAIL"}), 0);
    EXPECT_TRUE(zvtest::WaitFor([&] { return !f.settings.shortcutPointsHere; }));
}

// Our own notice, or one with another parameter, leaves the options as they are.
TEST(SystemIntegrationInProgram, OwnNoticesAreIgnored)
{
    zvtest::ShellFixture f;
    f.settings.shortcutPointsHere = true;  // chosen by the user; the registry says otherwise
    f.settings.sentNoticeOn = false;
    f.program.OnSettingChange({5, zv::SPI_SETSHORTCUTS, uint32_t(getpid())});
    f.program.OnSettingChange({6, 1, uint32_t(getpid()) + 1});
    EXPECT_TRUE(f.settings.shortcutPointsHere);
    EXPECT_FALSE(f.settings.sentNoticeOn);
    f.program.OnSettingChange({7, zv::SPI_SETSHORTCUTS, uint32_t(getpid()) + 1});
    EXPECT_FALSE(f.settings.shortcutPointsHere);
    EXPECT_TRUE(f.settings.sentNoticeOn);
}

}  // namespace
