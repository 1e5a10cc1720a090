#include "monitor/inboxmonitor.h"

#include "platform/instance/instancemarker.h"
#include "platform/windows/windowsystem.h"

#include "privatexserver.h"
#include "scratchwindow.h"
#include "tempdevice.h"
#include "windowedprocess.h"

#include <chrono>
#include <functional>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using zvtest::WindowedProcess;

const QString kMarkerName = QStringLiteral("ZVmailMonMutex");

// The monitor runs in the test's own thread with the program's default times, but its
// waits are scripted: each wait is recorded and runs the test's next step at once, so
// the tests see every state the monitor passes through without waiting on the clock.
class ScriptedWaits {
public:
    /// Timings with the program's defaults whose waits go through this script.
    zv::InboxMonitorTimings Timings()
    {
        zv::InboxMonitorTimings timings;
        timings.wait = [this](std::chrono::milliseconds time) {
            m_waits.push_back(time);
            if (m_waits.size() <= m_steps.size() && m_steps[m_waits.size() - 1])
                m_steps[m_waits.size() - 1]();
        };
        return timings;
    }
    /// What the test does during the `index`th wait (0-based).
    void During(size_t index, std::function<void()> step)
    {
        m_steps.resize(std::max(m_steps.size(), index + 1));
        m_steps[index] = std::move(step);
    }
    /// Every wait so far, in order.
    const std::vector<std::chrono::milliseconds> &Waits() const { return m_waits; }

private:
    std::vector<std::function<void()>> m_steps;      // the test's step per wait, may be empty
    std::vector<std::chrono::milliseconds> m_waits;  // the waits asked for
};

class InboxMonitor : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!zvtest::PrivateXServer::Installed())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(m_server.Start());
        m_windows = std::make_unique<zv::WindowSystem>(m_server.Display());
    }

    QStringList DeviceArgs(const zvtest::TempDevice &device) const
    {
        return {QStringLiteral("--device"), device.Device().Path()};
    }

    int RunMonitor(const zvtest::TempDevice &device, ScriptedWaits &script)
    {
        zv::InboxMonitor monitor(device.Device(), *m_windows, script.Timings());
        return monitor.Run();
    }

    zvtest::PrivateXServer m_server;
    std::unique_ptr<zv::WindowSystem> m_windows;
};

// The user leaves the system Messaging program: its window gets the close request and
// the monitor ends; while it (or a dialog it owns) is in front, it stays open. (That the
// Messaging stand-in closes on the request is zvdevice's own test.)
TEST_F(InboxMonitor, ClosesTheMessagingWindowOnceTheUserLeavesIt)
{
    zvtest::TempDevice device;
    zvtest::ScratchWindow inbox(m_server.Display(), "Inbox.MainWnd");
    zvtest::ScratchWindow dialog(m_server.Display(), "Inbox.Dialog", inbox.Id());
    zvtest::ScratchWindow other(m_server.Display(), "Other");
    // The Messaging window has the focus, as the user starting it would have given it.
    inbox.Focus();

    ScriptedWaits script;
    script.During(1, [&] {
        EXPECT_FALSE(inbox.CloseRequested()) << "the Messaging window in front stays open";
        dialog.Focus();
    });
    script.During(2, [&] {
        EXPECT_FALSE(inbox.CloseRequested()) << "a dialog of the Messaging program counts as the program";
        other.Focus();
    });
    EXPECT_EQ(RunMonitor(device, script), 0);
    EXPECT_EQ(script.Waits(), (std::vector<std::chrono::milliseconds>{5000ms, 3000ms, 3000ms}));
    EXPECT_TRUE(inbox.CloseRequested());
    EXPECT_FALSE(dialog.CloseRequested());
    EXPECT_FALSE(other.CloseRequested());
}

// The window is looked for five times, 500 ms apart after the first wait: none found
// ends the monitor; one that appears is watched until it goes away, and is never asked
// to close when the user did not leave it.
TEST_F(InboxMonitor, LooksFiveTimesThenWatchesUntilTheWindowGoes)
{
    zvtest::TempDevice device;
    ScriptedWaits none;
    EXPECT_EQ(RunMonitor(device, none), 0);
    EXPECT_EQ(none.Waits(), (std::vector<std::chrono::milliseconds>{5000ms, 500ms, 500ms, 500ms, 500ms}));

    std::unique_ptr<zvtest::ScratchWindow> late;
    ScriptedWaits appears;
    appears.During(2, [&] {
        late = std::make_unique<zvtest::ScratchWindow>(m_server.Display(), "Inbox.MainWnd");
        late->Focus();
    });
    appears.During(4, [&] {
        EXPECT_FALSE(late->CloseRequested());
        late.reset();
    });
    EXPECT_EQ(RunMonitor(device, appears), 0);
    EXPECT_EQ(appears.Waits(), (std::vector<std::chrono::milliseconds>{5000ms, 500ms, 500ms, 3000ms, 3000ms}));
}

// One monitor per device: with the marker held, the monitor ends before its first wait;
// on another device it runs. The program itself ends at once the same way.
TEST_F(InboxMonitor, OneCopyPerDevice)
{
    zvtest::TempDevice device;
    zvtest::TempDevice otherDevice;
    zv::InstanceMarker held;
    ASSERT_EQ(held.Create(device.Device(), kMarkerName), zv::MarkerState::Created);

    ScriptedWaits second;
    EXPECT_EQ(RunMonitor(device, second), 0);
    EXPECT_TRUE(second.Waits().empty());
    ScriptedWaits onOtherDevice;
    EXPECT_EQ(RunMonitor(otherDevice, onOtherDevice), 0);
    EXPECT_EQ(onOtherDevice.Waits().size(), 5u);

    WindowedProcess program(QStringLiteral(ZVMAILMON_PATH), DeviceArgs(device), m_server.Display());
    ASSERT_TRUE(program.WaitForExit(10000)) << "a second copy ends without waiting for the window";
    EXPECT_EQ(program.ExitCode(), 0);
}

}  // namespace
