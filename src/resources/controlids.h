#pragma once
// The control ids of the main window's child windows and the model roles every list
// uses, in one place for the shell that makes the controls and the painters that draw
// them.
#include <Qt>

namespace zv {

inline constexpr int IDC_CONVERSATION_LIST = 3000;  // the Main screen's conversations
inline constexpr int IDC_MESSAGE_LIST = 3001;       // a conversation's messages in the list formats
inline constexpr int IDC_REPLY_BOX = 3002;          // the reply box below a conversation
inline constexpr int IDC_MAIL_CHOOSER_LIST = 3003;  // the e-mail chooser
inline constexpr int IDC_NEW_MESSAGE_BOX = 3004;    // the NewMessage screen's box
inline constexpr int IDC_MESSAGE_VIEW = 8000;       // the variable-height message list

/// The widget property that holds a control's id (an int).
inline constexpr const char *kControlIdProperty = "controlId";

/// The model role of a row's item data (an int: the row's item parameter).
inline constexpr int ItemDataRole = Qt::UserRole;
/// The model role of a row's image index (an int; absent means -1).
inline constexpr int ImageIndexRole = Qt::UserRole + 1;

}  // namespace zv
