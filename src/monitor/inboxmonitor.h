#pragma once
// The inbox monitor: started right after the system Messaging program, it waits for
// that program's window (class "Inbox.MainWnd"), watches it while it stays in front and
// closes it as soon as the user has left it. Then it ends. One copy per device runs at
// a time (the marker "ZVmailMonMutex").
//
// States and who moves between them (Run performs every transition; the times are the
// defaults of `InboxMonitorTimings`, which the program uses):
//   starting --marker exists--> ended
//   starting --> waiting (5000 ms, then up to 5 looks 500 ms apart) --none--> ended
//   waiting --found--> watching
//   watching --in front--> (3000 ms, look again) --gone--> ended
//                                                --found--> watching
//   watching --not in front--> closing (2 looks, 0 and 250 ms) --> ended
// "In front": the active window, or any window on its owner chain, is the window
// (a dialog of the Messaging program counts).
#include "platform/core/devicefolder.h"
#include "platform/windows/windowsystem.h"

#include <chrono>
#include <functional>

namespace zv {

/// How the monitor passes time between its looks. A test shortens the times or
/// scripts `wait` so that it never waits on the wall clock.
struct InboxMonitorTimings {
    std::chrono::milliseconds initialWait{5000};    // before the first look
    int lookUps = 5;                                 // looks for the window before giving up
    std::chrono::milliseconds lookUpInterval{500};  // between those looks
    std::chrono::milliseconds watchInterval{3000};  // between looks while it is in front
    std::chrono::milliseconds closeRetry{250};      // before the second look when closing
    std::function<void(std::chrono::milliseconds)> wait;  // passes the time; empty: sleeps
};

class InboxMonitor {
public:
    /// The monitor for `device`, looking at windows through `windows` (it must outlive
    /// this) and waiting as `timings` say.
    InboxMonitor(const DeviceFolder &device, WindowSystem &windows, InboxMonitorTimings timings = {});

    /// Runs from start to end; always 0 (another copy running, no window found, a window
    /// that went away and a close all end the same way). Without a display nothing is
    /// ever found, so it ends after the look-ups.
    int Run();

private:
    bool IsInFront(WindowId window);
    void CloseMessagingWindow();
    void Wait(std::chrono::milliseconds time);

    DeviceFolder m_device;           // whose marker we hold
    WindowSystem &m_windows;         // the display's windows
    InboxMonitorTimings m_timings;   // how long each wait lasts, and how it passes
};

}  // namespace zv
