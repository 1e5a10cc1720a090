#include "monitor/inboxmonitor.h"

#include "platform/instance/instancemarker.h"
#include "platform/windows/windowclasses.h"
#include "platform/windows/windowsystem.h"

#include <chrono>
#include <thread>

namespace zv {
namespace {

constexpr int kInitialWaitMs = 5000;
constexpr int kLookUps = 5;
constexpr int kLookUpIntervalMs = 500;
constexpr int kWatchIntervalMs = 3000;
constexpr int kCloseRetryMs = 250;

const QString kMessagingClass = QLatin1String(kMessagingWindowClass);

void Wait(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

InboxMonitor::InboxMonitor(const DeviceFolder &device, WindowSystem &windows) : m_device(device), m_windows(windows)
{
}

bool InboxMonitor::IsInFront(WindowId window)
{
    return m_windows.IsInOwnerChain(m_windows.ActiveWindow(), window);
}

void InboxMonitor::CloseMessagingWindow()
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0)
            Wait(kCloseRetryMs);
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
    Wait(kInitialWaitMs);
    WindowId window = 0;
    for (int look = 0; look < kLookUps && window == 0; ++look) {
        if (look > 0)
            Wait(kLookUpIntervalMs);
        window = m_windows.FindWindowByClass(kMessagingClass);
    }
    while (window != 0) {
        if (!IsInFront(window)) {
            CloseMessagingWindow();
            return 0;
        }
        Wait(kWatchIntervalMs);
        window = m_windows.FindWindowByClass(kMessagingClass);
    }
    return 0;
}

}  // namespace zv
