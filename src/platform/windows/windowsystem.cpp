/*
 * Talks to the X server through one xcb connection per object, bound to the root window of the
 * display's screen. Look-ups walk the window tree (query tree, WM_CLASS, WM_TRANSIENT_FOR) and
 * read root properties. Requests send client messages or change properties, using checked requests
 * where an error reply decides the answer. The private Atom is called only after the connection
 * was checked, directly or through Exists, and every xcb reply is owned by Reply, which frees it
 * on leaving scope.
 */
#include "platform/windows/windowsystem.h"

#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace zv {
namespace {

// An owner chain longer than this is taken for a loop (two windows naming each
// other as WM_TRANSIENT_FOR): the walk stops there.
constexpr int kOwnerChainLimit = 64;
// _NET_ACTIVE_WINDOW's source indication for a request from a pager or task bar: the
// request comes from the user's action (the Messaging key), not from the program itself.
constexpr uint32_t kSourcePager = 2;

// xcb allocates its replies with malloc, so they are released with free.
struct FreeReply {
    void operator()(void *p) const { std::free(p); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// The children of `window`, bottom of the stacking order first; empty when it is gone.
std::vector<xcb_window_t> Children(xcb_connection_t *c, xcb_window_t window, xcb_window_t *parent = nullptr)
{
    // A null reply means the window is gone (the error is discarded); `parent` is then left
    // untouched.
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    if (!tree)
        return {};
    if (parent)
        *parent = tree->parent;
    const xcb_window_t *kids = xcb_query_tree_children(tree.get());
    // The ids are copied out because the reply holding them is freed on return.
    return std::vector<xcb_window_t>(kids, kids + xcb_query_tree_children_length(tree.get()));
}

}  // namespace

WindowSystem::WindowSystem(const QByteArray &display)
{
    int screenNumber = 0;
    // screenNumber receives the screen the display name selects, e.g. 1 for ":5.1".
    xcb_connection_t *c = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
    if (!c)
        return;
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Steps to that screen; a number past the last screen leaves it.rem at 0, and the object stays
    // unconnected.
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(c);
        return;
    }
    m_root = it.data->root;
    // Set only after every check passed, so any failure above leaves IsConnected false.
    m_connection = c;
}

WindowSystem::~WindowSystem()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool WindowSystem::CheckConnected(const char *program)
{
    if (m_connection)
        return true;
    if (!m_saidUnconnected) {
        m_saidUnconnected = true;
        std::fprintf(stderr,
                     "%s: no X display (a Wayland session needs XWayland for this): other programs' "
                     "windows, such as the system Messaging window, can be neither found nor closed\n",
                     program);
    }
    return false;
}

uint32_t WindowSystem::Atom(const char *name)
{
    // only_if_exists is 0, so a missing atom is created rather than answered as none;
    // XCB_ATOM_NONE comes back only when the request itself fails.
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? uint32_t(reply->atom) : uint32_t(XCB_ATOM_NONE);
}

bool WindowSystem::Exists(WindowId window)
{
    if (!m_connection || window == 0)
        return false;
    // The attributes request fails for an id that names no window, giving a null reply.
    Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
    return attributes != nullptr;
}

QByteArray WindowSystem::WindowClass(WindowId window)
{
    if (!m_connection || window == 0)
        return {};
    xcb_icccm_get_wm_class_reply_t reply;
    if (!xcb_icccm_get_wm_class_reply(m_connection, xcb_icccm_get_wm_class(m_connection, window), &reply, nullptr))
        return {};
    // class_name is the second WM_CLASS string; it is copied before the wipe because the reply
    // owns the strings.
    const QByteArray className = reply.class_name ? QByteArray(reply.class_name) : QByteArray();
    xcb_icccm_get_wm_class_reply_wipe(&reply);
    return className;
}

WindowId WindowSystem::FindWindowByClass(const QString &className)
{
    if (!m_connection || className.isEmpty())
        return 0;
    const QByteArray wanted = className.toUtf8();
    const std::vector<xcb_window_t> topLevel = Children(m_connection, m_root);
    // Top of the stacking order first, as the device's look-up answered the front-most.
    for (auto it = topLevel.rbegin(); it != topLevel.rend(); ++it) {
        // Example: with root children A (bottom) and B (top), B and then B's children are checked
        // before A.
        if (WindowClass(*it) == wanted)
            return *it;
        // A window manager puts each program's window into a frame of its own.
        for (xcb_window_t framed : Children(m_connection, *it)) {
            if (WindowClass(framed) == wanted)
                return framed;
        }
    }
    return 0;
}

WindowId WindowSystem::ActiveWindow()
{
    if (!m_connection)
        return 0;
    const uint32_t activeAtom = Atom("_NET_ACTIVE_WINDOW");
    Reply<xcb_get_property_reply_t> prop(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_root, activeAtom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    // Only a 32-bit WINDOW value with at least one item is accepted; a 0 stored there is returned
    // as is, with no fall-back to the focus.
    if (prop && prop->type == XCB_ATOM_WINDOW && prop->format == 32 && xcb_get_property_value_length(prop.get()) >= 4) {
        // A window manager keeps the property: it alone knows, even when it says "none".
        return *static_cast<const uint32_t *>(xcb_get_property_value(prop.get()));
    }
    Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    // None and PointerRoot are focus modes rather than windows, and focus on the root names no
    // window either.
    if (!focus || focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT ||
        focus->focus == m_root)
        return 0;
    return focus->focus;
}

WindowId WindowSystem::Owner(WindowId window)
{
    if (!m_connection || window == 0 || window == m_root)
        return 0;
    xcb_window_t owner = XCB_NONE;
    // A WM_TRANSIENT_FOR of None or the root counts as no owner and falls through to the tree
    // parent.
    if (xcb_icccm_get_wm_transient_for_reply(m_connection, xcb_icccm_get_wm_transient_for(m_connection, window),
                                             &owner, nullptr) &&
        owner != XCB_NONE && owner != m_root)
        return owner;
    xcb_window_t parent = XCB_NONE;
    // Only the parent is wanted; for a window that is gone, parent stays XCB_NONE, which is 0.
    Children(m_connection, window, &parent);
    return parent == m_root ? 0 : parent;
}

bool WindowSystem::IsInOwnerChain(WindowId window, WindowId target)
{
    if (target == 0)
        return false;
    // The window itself is step 0; two windows naming each other as owner stop after 64 steps with
    // false.
    for (int step = 0; window != 0 && step < kOwnerChainLimit; ++step) {
        if (window == target)
            return true;
        window = Owner(window);
    }
    return false;
}

bool WindowSystem::RequestClose(WindowId window)
{
    if (!Exists(window))
        return false;
    const uint32_t protocolsAtom = Atom("WM_PROTOCOLS");
    const uint32_t deleteAtom = Atom("WM_DELETE_WINDOW");
    xcb_icccm_get_wm_protocols_reply_t protocols;
    // A window without a WM_PROTOCOLS property also yields false here.
    if (!xcb_icccm_get_wm_protocols_reply(m_connection, xcb_icccm_get_wm_protocols(m_connection, window, protocolsAtom),
                                          &protocols, nullptr))
        return false;
    bool takesClose = false;
    for (uint32_t i = 0; i < protocols.atoms_len; ++i)
        takesClose = takesClose || protocols.atoms[i] == deleteAtom;
    xcb_icccm_get_wm_protocols_reply_wipe(&protocols);
    if (!takesClose)
        return false;
    // The message carries WM_DELETE_WINDOW and a timestamp, the layout ICCCM gives WM_PROTOCOLS
    // messages.
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = protocolsAtom;
    event.data.data32[0] = deleteAtom;
    event.data.data32[1] = XCB_CURRENT_TIME;
    // An empty event mask delivers the message to the client that created the window; the checked
    // request turns an error, such as the window closing meanwhile, into false.
    const xcb_void_cookie_t cookie = xcb_send_event_checked(m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                            reinterpret_cast<const char *>(&event));
    Reply<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
    return error == nullptr;
}

bool WindowSystem::Activate(WindowId window)
{
    if (!Exists(window))
        return false;
    const uint32_t activeAtom = Atom("_NET_ACTIVE_WINDOW");
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = activeAtom;
    // EWMH wants this message on the root with both substructure masks, so the window manager
    // receiving the root's redirected substructure gets it.
    event.data.data32[0] = kSourcePager;
    event.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(m_connection, 0, m_root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    // Reading the root's _NET_ACTIVE_WINDOW tells whether a window manager keeps it, and so
    // whether anyone will answer the request.
    Reply<xcb_get_property_reply_t> prop(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_root, activeAtom, XCB_ATOM_WINDOW, 0, 1), nullptr));
    const bool managed = prop && prop->type == XCB_ATOM_WINDOW;
    if (!managed) {
        // No window manager: nobody answers the request, so do what it would do.
        xcb_map_window(m_connection, window);
        const uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(m_connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        // Focusing a window that is not viewable yet is refused; the error is harmless.
        Reply<xcb_generic_error_t> ignored(xcb_request_check(
            m_connection, xcb_set_input_focus_checked(m_connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME)));
    }
    // The map and raise requests are unchecked and would otherwise wait in xcb's output buffer.
    xcb_flush(m_connection);
    // True means the request was made, not that the window came forward.
    return true;
}

bool WindowSystem::SetWindowClass(WindowId window, const QByteArray &instanceName, const QByteArray &className)
{
    if (!Exists(window))
        return false;
    // Both strings go into one value, each NUL-terminated: "zorvanetext" and "ZorvexClass" give 24
    // bytes.
    QByteArray value = instanceName;
    value.append('\0');
    value.append(className);
    value.append('\0');
    const xcb_void_cookie_t cookie =
        xcb_change_property_checked(m_connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                                    uint32_t(value.size()), value.constData());
    // An error reply, such as for a window closed since Exists, gives false.
    Reply<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
    return error == nullptr;
}

}  // namespace zv
