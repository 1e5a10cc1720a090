/*
 * Runs the monitor's single pass. It takes the per-device marker, then looks for the Messaging
 * window a few times. It then polls the window while it stays in front and asks it to close once
 * it is not. Every wait goes through Wait, so a scripted wait replaces sleeping.
 */
#include "monitor/inboxmonitor.h"

#include "platform/instance/instancemarker.h"
#include "platform/windows/windowclasses.h"
#include "platform/windows/windowsystem.h"

#include <chrono>
#include <thread>
#include <utility>

namespace zv {
namespace {

const QString kMessagingClass = QLatin1String(kMessagingWindowClass);

}  // namespace

InboxMonitor::InboxMonitor(const DeviceFolder &device, WindowSystem &windows, InboxMonitorTimings timings)
    : m_device(device), m_windows(windows), m_timings(std::move(timings))
{
}

void InboxMonitor::Wait(std::chrono::milliseconds time)
{
    if (m_timings.wait) {
        m_timings.wait(time);
        return;
    }
    std::this_thread::sleep_for(time);
}

bool InboxMonitor::IsInFront(WindowId window)
{
    return m_windows.IsInOwnerChain(m_windows.ActiveWindow(), window);
}

void InboxMonitor::CloseMessagingWindow()
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0)
            Wait(m_timings.closeRetry);
        // Each attempt finds the window anew by class instead of reusing the watched id.
        if (const WindowId window = m_windows.FindWindowByClass(kMessagingClass)) {
            m_windows.RequestClose(window);
            return;
        }
    }
}

int InboxMonitor::Run()
{
    InstanceMarker marker;
    // A marker that cannot be made at all does not stop the monitor: only another copy does.
    if (marker.Create(m_device, QStringLiteral("ZVmailMonMutex")) == MarkerState::AlreadyExists)
        return 0;
    Wait(m_timings.initialWait);
    WindowId window = 0;
    // The loop stops at the first window found or after lookUps looks; the first look follows only
    // the initial wait.
    for (int look = 0; look < m_timings.lookUps && window == 0; ++look) {
        if (look > 0)
            Wait(m_timings.lookUpInterval);
        window = m_windows.FindWindowByClass(kMessagingClass);
    }
    while (window != 0) {
        if (!IsInFront(window)) {
            CloseMessagingWindow();
            return 0;
        }
        Wait(m_timings.watchInterval);
        // If the window has gone, the lookup answers 0, which ends the watch.
        window = m_windows.FindWindowByClass(kMessagingClass);
    }
    return 0;
}

}  // namespace zv
