#pragma once
// A plain X window made by a test on a display of its own: a top-level window with a
// class, optionally owned by another (WM_TRANSIENT_FOR) and taking the close request;
// the test can give it the input focus and see whether the close request came.
#include <QByteArray>
#include <cstdint>

struct xcb_connection_t;

namespace zvtest {

class ScratchWindow {
public:
    /// Connects to `display` and makes (and maps) the window. `owner` 0: none.
    ScratchWindow(const QByteArray &display, const QByteArray &className, uint32_t owner = 0,
                  bool takesClose = true);
    ~ScratchWindow();
    ScratchWindow(const ScratchWindow &) = delete;
    ScratchWindow &operator=(const ScratchWindow &) = delete;

    /// The window's id; 0 when the display did not answer.
    uint32_t Id() const { return m_window; }
    /// Gives the window the input focus (what a click on it does without a window manager).
    void Focus();
    /// Reads the events that came and answers whether a WM_DELETE_WINDOW request is among them.
    bool CloseRequested();

private:
    xcb_connection_t *m_connection = nullptr;  // our own connection to the display
    uint32_t m_window = 0;                     // the window
    uint32_t m_deleteAtom = 0;                 // WM_DELETE_WINDOW
    bool m_closeRequested = false;             // a close request was seen
};

}  // namespace zvtest
