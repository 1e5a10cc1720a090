#pragma once
// Top-level windows of any program on the X display, the way the device's window
// manager offered them: found by their class (the class part of WM_CLASS), the window
// in front (_NET_ACTIVE_WINDOW, else the input focus), a window's owner (WM_TRANSIENT_FOR,
// else its parent in the window tree), the close request (WM_DELETE_WINDOW) and
// activation. One connection per object, made at construction; with no X display (or
// one that refuses us) every look-up answers "none" and every request answers false:
// nothing fails and nothing throws.
//
// Window ids are X window ids; 0 means "no window".
#include <QByteArray>
#include <QString>
#include <cstdint>

struct xcb_connection_t;

namespace zv {

using WindowId = uint32_t;

class WindowSystem {
public:
    /// Connects to `display` (e.g. ":5"); an empty name uses $DISPLAY. No display, or
    /// a refused connection: not connected.
    explicit WindowSystem(const QByteArray &display = {});
    ~WindowSystem();
    WindowSystem(const WindowSystem &) = delete;
    WindowSystem &operator=(const WindowSystem &) = delete;

    /// True when an X display answered.
    bool IsConnected() const { return m_connection != nullptr; }
    /// True when connected; else says once per object on standard error, as `program`,
    /// that other programs' windows can be neither found nor closed (a pure Wayland
    /// session without XWayland has no X display) and answers false.
    bool CheckConnected(const char *program);

    /// The first top-level window (a child of the root, or a window a window manager
    /// has framed) whose WM_CLASS class is exactly `className`, mapped or not; 0 when
    /// none or not connected.
    WindowId FindWindowByClass(const QString &className);
    /// The window in front: _NET_ACTIVE_WINDOW of the root when a window manager keeps
    /// it, else the window holding the input focus; 0 when none (or PointerRoot).
    WindowId ActiveWindow();
    /// The window `window` belongs to: its WM_TRANSIENT_FOR owner, else its parent in
    /// the window tree; 0 for a top-level window without owner, the root, a window
    /// that no longer exists, or when not connected.
    WindowId Owner(WindowId window);
    /// True when `window` or one of its owners (Owner, followed to the end; a loop
    /// ends the walk) is `target`.
    bool IsInOwnerChain(WindowId window, WindowId target);
    /// Sends `window` the close request (WM_DELETE_WINDOW in a WM_PROTOCOLS client
    /// message). False when not connected, `window` is 0 or gone, or it does not take
    /// the close request (it is then left alone).
    bool RequestClose(WindowId window);
    /// Brings `window` to the front: asks the window manager (_NET_ACTIVE_WINDOW), and
    /// maps, raises and focuses it directly for a display without one. False when not
    /// connected or `window` is 0 or gone.
    bool Activate(WindowId window);
    /// Sets WM_CLASS of `window` (a window of ours) to `instanceName` and `className`.
    /// False when not connected or `window` is 0 or gone.
    bool SetWindowClass(WindowId window, const QByteArray &instanceName, const QByteArray &className);
    /// The class part of `window`'s WM_CLASS; empty when it has none.
    QByteArray WindowClass(WindowId window);

private:
    uint32_t Atom(const char *name);
    bool Exists(WindowId window);

    xcb_connection_t *m_connection = nullptr;  // null when no display answered
    WindowId m_root = 0;                       // root window of the default screen
    bool m_saidUnconnected = false;            // CheckConnected has said it once
};

}  // namespace zv
