#include "platform/windows/windowsystem.h"

#include "privatexserver.h"
#include "scratchwindow.h"
#include "tempdevice.h"
#include "waitfor.h"
#include "windowedprocess.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

namespace {

using zvtest::WindowedProcess;

// The monitor's own timing: 5000 ms before the first look, four more looks 500 ms apart.
constexpr int kNoWindowMs = 5000 + 4 * 500;
constexpr int kWatchMs = 3000;

class InboxMonitor : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!zvtest::PrivateXServer::Installed())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(m_server.Start());
    }

    QStringList DeviceArgs(const zvtest::TempDevice &device) const
    {
        return {QStringLiteral("--device"), device.Device().Path()};
    }

    std::unique_ptr<WindowedProcess> StartMonitor(const zvtest::TempDevice &device)
    {
        return std::make_unique<WindowedProcess>(QStringLiteral(ZVMAILMON_PATH), DeviceArgs(device),
                                                 m_server.Display());
    }

    zvtest::PrivateXServer m_server;
};

// The user leaves the system Messaging program: its window gets the close request and
// the monitor ends; while it (or a dialog it owns) is in front, it stays open.
TEST_F(InboxMonitor, ClosesTheMessagingWindowOnceTheUserLeavesIt)
{
    zvtest::TempDevice device;
    WindowedProcess standIn(QStringLiteral(ZVDEVICE_PATH), DeviceArgs(device) + QStringList{"messaging-app"},
                            m_server.Display());
    zv::WindowSystem windows(m_server.Display());
    zv::WindowId inbox = 0;
    ASSERT_TRUE(zvtest::WaitFor([&] { return (inbox = windows.FindWindowByClass("Inbox.MainWnd")) != 0; }));
    // Give the stand-in the focus, as the user starting it would have.
    ASSERT_TRUE(zvtest::WaitFor([&] { windows.Activate(inbox); return windows.ActiveWindow() == inbox; }));

    auto monitor = StartMonitor(device);
    // Past the initial wait and into the watch: the window is in front, nothing happens.
    QThread::msleep(kNoWindowMs - 1000);
    EXPECT_TRUE(standIn.Running());
    zvtest::ScratchWindow dialog(m_server.Display(), "Inbox.Dialog", inbox);
    dialog.Focus();
    QThread::msleep(kWatchMs + 500);
    EXPECT_TRUE(standIn.Running()) << "a dialog of the Messaging program counts as the program";
    EXPECT_TRUE(monitor->Running());

    zvtest::ScratchWindow other(m_server.Display(), "Other");
    other.Focus();
    EXPECT_TRUE(standIn.WaitForExit(kWatchMs + 10000));
    EXPECT_EQ(standIn.ExitCode(), 0);
    ASSERT_TRUE(monitor->WaitForExit(10000));
    EXPECT_EQ(monitor->ExitCode(), 0);
    EXPECT_FALSE(other.CloseRequested());
}

// One monitor per device: a second copy ends at once, one on another device does not,
// and with no Messaging window the first ends after its five look-ups.
TEST_F(InboxMonitor, OneCopyPerDeviceAndNoWindow)
{
    zvtest::TempDevice device;
    zvtest::TempDevice otherDevice;
    QElapsedTimer clock;
    clock.start();
    auto first = StartMonitor(device);
    ASSERT_TRUE(zvtest::WaitFor([&] { return first->Running(); }));
    QThread::msleep(500);  // the first takes its marker before the others start
    auto second = StartMonitor(device);
    auto onOtherDevice = StartMonitor(otherDevice);
    ASSERT_TRUE(second->WaitForExit(kNoWindowMs / 2));
    EXPECT_EQ(second->ExitCode(), 0);
    EXPECT_TRUE(first->Running());
    EXPECT_TRUE(onOtherDevice->Running());

    ASSERT_TRUE(first->WaitForExit(30000));
    EXPECT_GE(clock.elapsed(), kNoWindowMs - 100);
    EXPECT_EQ(first->ExitCode(), 0);
    ASSERT_TRUE(onOtherDevice->WaitForExit(30000));
    EXPECT_EQ(onOtherDevice->ExitCode(), 0);
}

}  // namespace
