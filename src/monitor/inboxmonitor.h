#pragma once
// The inbox monitor: started right after the system Messaging program, it waits for
// that program's window (class "Inbox.MainWnd"), watches it while it stays in front and
// closes it as soon as the user has left it. Then it ends. One copy per device runs at
// a time (the marker "ZVmailMonMutex").
//
// States and who moves between them (Run performs every transition):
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

namespace zv {

class InboxMonitor {
public:
    /// The monitor for `device`, looking at windows through `windows` (it must outlive this).
    InboxMonitor(const DeviceFolder &device, WindowSystem &windows);

    /// Runs from start to end; always 0 (another copy running, no window found, a window
    /// that went away and a close all end the same way). Without a display nothing is
    /// ever found, so it ends after the look-ups.
    int Run();

private:
    bool IsInFront(WindowId window);
    void CloseMessagingWindow();

    DeviceFolder m_device;     // whose marker we hold
    WindowSystem &m_windows;   // the display's windows
};

}  // namespace zv
