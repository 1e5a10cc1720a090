#pragma once
// The program's string table: every user-visible text by its number.
#include <QString>

namespace zv {

// Every text of the table by name, with its number; the texts are in stringtable.cpp.
inline constexpr int IDS_APP_TITLE = 1;                  // "Zorvane Text": Main's title, the boxes' caption
inline constexpr int IDS_SELECT_CONTACT = 2;             // "Select Contact:"
inline constexpr int IDS_NO_TEXT_MESSAGES = 3;           // the empty conversation list's row
inline constexpr int IDS_OPTIONS_TITLE = 4;              // "Zorvane Text Options"
inline constexpr int IDS_NO_CONTACT_MESSAGES = 25;       // the empty message list's row
inline constexpr int IDS_THEME_BLUE = 26;                // colour theme names 26-29, 74, 76, 77, 80, 81
inline constexpr int IDS_THEME_GREEN = 27;
inline constexpr int IDS_THEME_GRAY = 28;
inline constexpr int IDS_THEME_PINK = 29;
inline constexpr int IDS_NO_TEXT = 30;                   // "No Text Available."
inline constexpr int IDS_SELECT_TEXT = 31;
inline constexpr int IDS_ENTER_TEXT = 32;
inline constexpr int IDS_NEW_TEXT_OPTION = 33;
inline constexpr int IDS_POWER_DOWN_NOTE = 36;           // after Options changed the system shortcut
inline constexpr int IDS_USE_SIGNATURE = 38;             // Options rows 38-48, 61, 64, 65, 68, 69, 73
inline constexpr int IDS_SIGNATURE = 39;
inline constexpr int IDS_AUTO_CAPITALIZE = 40;
inline constexpr int IDS_CONFIRM_DELETE = 41;
inline constexpr int IDS_COLOR_THEME = 42;
inline constexpr int IDS_ENTER_SIGNATURE = 43;
inline constexpr int IDS_NEW_SIGNATURE = 44;
inline constexpr int IDS_DELETE_MESSAGE_QUESTION = 45;   // deleting one message with Confirm Delete on
inline constexpr int IDS_EMOTICONS = 46;
inline constexpr int IDS_SYSTEM_SHORTCUT = 47;
inline constexpr int IDS_WORD_WRAP = 48;
inline constexpr int IDS_ASSOCIATED_ITEMS = 49;
inline constexpr int IDS_SELECT_COLOR = 50;
inline constexpr int IDS_COLOR_RED = 51;                 // selection colour names 51-55, 76
inline constexpr int IDS_COLOR_BLUE = 52;
inline constexpr int IDS_COLOR_GREEN = 53;
inline constexpr int IDS_COLOR_TAN = 54;
inline constexpr int IDS_COLOR_GRAY = 55;
inline constexpr int IDS_NEW_MESSAGE = 56;               // the new message screen's title
inline constexpr int IDS_MESSAGE = 57;                   // a conversation's title
inline constexpr int IDS_SET_RECIPIENT = 58;
inline constexpr int IDS_ENTER_NUMBER = 59;
inline constexpr int IDS_FONT_HEIGHT = 61;
inline constexpr int IDS_DELETE_ALL_QUESTION = 62;       // two %s: the number's field, the contact
inline constexpr int IDS_NO_SENT_ITEMS = 63;
inline constexpr int IDS_SORT_NEWEST = 64;
inline constexpr int IDS_NO_DATE = 65;
inline constexpr int IDS_SELECT_EMOTICON = 67;
inline constexpr int IDS_LIST_FORMAT = 68;
inline constexpr int IDS_NOTIFY_SENT = 69;
inline constexpr int IDS_NO_BORDER = 70;
inline constexpr int IDS_BORDER_RECTANGLE = 71;
inline constexpr int IDS_BORDER_CIRCUIT = 72;
inline constexpr int IDS_BORDERS = 73;
inline constexpr int IDS_THEME_TAN = 74;
inline constexpr int IDS_PURPLE = 76;                    // a theme and a selection colour
inline constexpr int IDS_THEME_BLACK = 77;
inline constexpr int IDS_LOAD_FAILED = 78;               // two %s: the folder, the error
inline constexpr int IDS_THEME_DARK_BLUE = 80;
inline constexpr int IDS_THEME_DARK_GREEN = 81;
/// Told once at start-up on a device that can only be read, and when a change is refused there.
inline constexpr int IDS_READ_ONLY_DEVICE = 100;
// Failure texts shown from more than one place.
inline constexpr int IDS_STORE_FAILED = 101;             // "FindSMSMessage Store Failed"
inline constexpr int IDS_NOTHING_TYPED = 102;            // "No Message Typed."
inline constexpr int IDS_REGISTER_FAILED = 103;          // "Error: Registry - Unable to Register"
inline constexpr int IDS_NO_PERSON = 104;                // "Error: Person not Selected"

/// The text of string `id`; an empty string when the table has no such entry.
QString LoadResourceString(int id);
/// True when the table holds string `id`.
bool HasResourceString(int id);

}  // namespace zv
