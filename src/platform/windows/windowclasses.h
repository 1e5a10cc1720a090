#pragma once
// The window classes by which programs find each other's top-level windows: the
// program's own main window (which a second launch and the Messaging key look for) and
// the system Messaging program's window (which the program and zvmailmon close and
// zvdevice plays). On X11 the class is the second WM_CLASS string, the instance the first.

namespace zv {

inline constexpr const char *kProgramWindowClass = "ZorvexClass";
inline constexpr const char *kProgramWindowInstance = "zorvanetext";
inline constexpr const char *kMessagingWindowClass = "Inbox.MainWnd";
inline constexpr const char *kMessagingWindowInstance = "tmail";

}  // namespace zv
