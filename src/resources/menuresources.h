#pragma once
// The soft-key menus of the program by resource number (100-107): the left soft key's
// command and the right key's popup (or a single right command).
#include <QList>

namespace zv {

// Menu resource numbers.
inline constexpr int MENU_MAIN = 100;          // Main: "New", and the main "Menu"
inline constexpr int MENU_DONE_CANCEL = 101;   // the e-mail chooser and dialogs: "Done", "Cancel"
inline constexpr int MENU_DONE = 102;          // the About box: "Done"
inline constexpr int MENU_CONVERSATION = 104;  // a conversation: "Send", and its "Menu"
inline constexpr int MENU_TEXT_CHOOSER = 105;  // the quick-text chooser: "Done", "New Text", "Remove Text"
inline constexpr int MENU_MESSAGE_VIEW = 106;  // the single message: "Back", and its "Menu"
inline constexpr int MENU_NEW_MESSAGE = 107;   // a new message: "Send", and its "Menu"

// Command ids.
inline constexpr int IDM_EXIT_DONE = 40002;
inline constexpr int IDM_CANCEL = 40008;
inline constexpr int IDM_OPTIONS = 40009;
inline constexpr int IDM_ABOUT = 40011;
inline constexpr int IDM_SEND_REPLY = 40014;
inline constexpr int IDM_MAIN = 40015;
inline constexpr int IDM_NEW = 40016;
inline constexpr int IDM_DELETE_MESSAGE = 40017;
inline constexpr int IDM_INSERT_TEXT = 40018;
inline constexpr int IDM_NEW_TEXT = 40019;
inline constexpr int IDM_REMOVE_TEXT = 40020;
inline constexpr int IDM_BACK = 40021;
inline constexpr int IDM_VIEW_CONVERSATION = 40023;
inline constexpr int IDM_TYPE_RECIPIENT = 40025;
inline constexpr int IDM_SET_RECIPIENT = 40026;
inline constexpr int IDM_SEND_NEW = 40027;
inline constexpr int IDM_DELETE_CONVERSATION = 40028;
inline constexpr int IDM_INSERT_EMOTICON = 40030;
inline constexpr int IDM_FORWARD_MESSAGE = 40031;

/// One menu item; id 0 is a separator.
struct MenuItem {
    int id = 0;                   // command id, 0 for a separator
    const char *text = nullptr;   // label as shown
};

struct MenuResource {
    int id = 0;              // resource number
    MenuItem left;           // the left soft key
    MenuItem right;          // a single right key command (id 0: the right key is "Menu")
    QList<MenuItem> popup;   // the "Menu" popup, in order
};

/// The menu with resource number `id`; null when there is none.
const MenuResource *FindMenuResource(int id);

}  // namespace zv
