/*
 * Creates an X window through its own xcb connection and checks what happens to it. The
 * constructor sets WM_CLASS, the optional transient owner and WM_PROTOCOLS, maps the window, and
 * then waits for a round trip, so the window exists once the object is made. Focus and
 * CloseRequested also use a round trip, which makes the server handle earlier requests and deliver
 * earlier events before the call goes on.
 */
#include "scratchwindow.h"

#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <cstdlib>
#include <cstring>

namespace zvtest {
namespace {

uint32_t InternAtom(xcb_connection_t *c, const char *name)
{
    // only_if_exists 0 creates the atom when the server lacks it; a failed request yields 0.
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const uint32_t atom = reply ? reply->atom : 0;
    std::free(reply);
    return atom;
}

}  // namespace

ScratchWindow::ScratchWindow(const QByteArray &display, const QByteArray &className, uint32_t owner, bool takesClose)
{
    int screenNumber = 0;
    m_connection = xcb_connect(display.constData(), &screenNumber);
    if (xcb_connection_has_error(m_connection))
        return;
    // The window goes on the first screen's root, 100 × 80 at 10, 10, with no attributes set.
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    m_window = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 10, 10, 100, 80, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    QByteArray wmClass = "scratch";
    // WM_CLASS is two zero-terminated strings, instance then class. className "Foo" gives
    // "scratch\0Foo\0", 12 bytes.
    wmClass.append('\0');
    wmClass.append(className);
    wmClass.append('\0');
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        uint32_t(wmClass.size()), wmClass.constData());
    if (owner)
        xcb_icccm_set_wm_transient_for(m_connection, m_window, owner);
    // Interned even without takesClose, so CloseRequested still has an atom to compare against.
    m_deleteAtom = InternAtom(m_connection, "WM_DELETE_WINDOW");
    if (takesClose) {
        xcb_icccm_set_wm_protocols(m_connection, m_window, InternAtom(m_connection, "WM_PROTOCOLS"), 1, &m_deleteAtom);
    }
    xcb_map_window(m_connection, m_window);
    free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));  // a round trip
}

ScratchWindow::~ScratchWindow()
{
    // The server destroys the window when this connection closes. xcb also expects this call after
    // a failed connect, to free the connection.
    if (m_connection)
        xcb_disconnect(m_connection);
}

void ScratchWindow::Focus()
{
    if (!m_window)
        return;
    // Focus reverts to the parent if the window goes away.
    xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, m_window, XCB_CURRENT_TIME);
    free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

bool ScratchWindow::CloseRequested()
{
    if (!m_window)
        return false;
    free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        // Masking with 0x7f clears the bit marking events sent by another client, which is how
        // close requests arrive.
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto *message = reinterpret_cast<xcb_client_message_event_t *>(event);
            if (message->window == m_window && message->data.data32[0] == m_deleteAtom)
                m_closeRequested = true;
        }
        std::free(event);
    }
    return m_closeRequested;
}

}  // namespace zvtest
