/*
 * Holds the program's soft-key menus in one table that is built on first use, and looks a menu up
 * by its resource number.
 */
#include "resources/menuresources.h"

namespace zv {
namespace {

// Id 0 marks a separator, and the popups use it to split command groups.
constexpr MenuItem kSeparator{0, nullptr};

const QList<MenuResource> &Menus()
{
    // The table is a function-local static, built once on the first call, so the pointers
    // FindMenuResource hands out stay valid for the rest of the program. An empty right item has
    // id 0, which makes the right key open the popup. A menu with an empty popup has no "Menu"
    // popup.
    static const QList<MenuResource> menus = {
        {MENU_MAIN, {IDM_NEW, "New"}, {}, {{IDM_VIEW_CONVERSATION, "View Conversation"}, kSeparator,
          {IDM_DELETE_CONVERSATION, "Delete Conversation"}, kSeparator, {IDM_OPTIONS, "Options"},
          {IDM_ABOUT, "About"}, kSeparator, {IDM_EXIT_DONE, "Exit"}}},
        {MENU_DONE_CANCEL, {IDM_EXIT_DONE, "Done"}, {IDM_CANCEL, "Cancel"}, {}},
        {MENU_DONE, {IDM_EXIT_DONE, "Done"}, {}, {}},
        {MENU_CONVERSATION, {IDM_SEND_REPLY, "Send"}, {}, {{IDM_MAIN, "Main Contacts"}, kSeparator,
          {IDM_FORWARD_MESSAGE, "Forward Message"}, kSeparator, {IDM_INSERT_TEXT, "Insert Text"},
          {IDM_INSERT_EMOTICON, "Insert Emoticon"}, {IDM_DELETE_MESSAGE, "Delete Message"},
          kSeparator, {IDM_OPTIONS, "Options"}, {IDM_ABOUT, "About"}, kSeparator,
          {IDM_EXIT_DONE, "Exit"}}},
        {MENU_TEXT_CHOOSER, {IDM_EXIT_DONE, "Done"}, {}, {{IDM_NEW_TEXT, "New Text"}, {IDM_REMOVE_TEXT, "Remove Text"},
          kSeparator, {IDM_CANCEL, "Cancel"}}},
        {MENU_MESSAGE_VIEW, {IDM_BACK, "Back"}, {}, {{IDM_MAIN, "Main"}, kSeparator,
          {IDM_FORWARD_MESSAGE, "Forward Message"}, kSeparator,
          {IDM_DELETE_MESSAGE, "Delete Message"}, kSeparator, {IDM_OPTIONS, "Options"},
          {IDM_ABOUT, "About"}, kSeparator, {IDM_CANCEL, "Cancel"}}},
        {MENU_NEW_MESSAGE, {IDM_SEND_NEW, "Send"}, {}, {{IDM_SET_RECIPIENT, "Set Recipient"},
          {IDM_TYPE_RECIPIENT, "Type Recipient"}, kSeparator, {IDM_INSERT_TEXT, "Insert Text"},
          {IDM_INSERT_EMOTICON, "Insert Emoticon"}, kSeparator, {IDM_CANCEL, "Cancel"}}},
    };
    return menus;
}

}  // namespace

const MenuResource *FindMenuResource(int id)
{
    // A linear scan over the table, in which the first entry with a matching id wins.
    for (const MenuResource &menu : Menus()) {
        if (menu.id == id)
            return &menu;
    }
    // A number with no entry, such as 103, answers null.
    return nullptr;
}

}  // namespace zv
