#pragma once
// The child windows of the main window, by control id. ChildWindowFactory is the one
// place that makes them, so the list, message-list and compose subsystems can put
// their own controls in without touching the window code.
#include <QWidget>

class QListView;

namespace zv {

class ComposeBox;
struct Settings;

inline constexpr int IDC_CONVERSATION_LIST = 3000;
inline constexpr int IDC_MESSAGE_LIST = 3001;
inline constexpr int IDC_REPLY_BOX = 3002;
inline constexpr int IDC_MAIL_CHOOSER_LIST = 3003;
inline constexpr int IDC_NEW_MESSAGE_BOX = 3004;
inline constexpr int IDC_MESSAGE_VIEW = 8000;

struct ChildWindows {
    QListView *conversationList = nullptr;  // IDC_CONVERSATION_LIST, the Main screen
    QListView *messageList = nullptr;       // IDC_MESSAGE_LIST, a conversation (ONELINE 0, 1)
    ComposeBox *replyBox = nullptr;         // IDC_REPLY_BOX, below the conversation
    QListView *mailChooserList = nullptr;   // IDC_MAIL_CHOOSER_LIST, the e-mail chooser
    ComposeBox *newMessageBox = nullptr;    // IDC_NEW_MESSAGE_BOX, the NewMessage screen
    QWidget *messageView = nullptr;         // IDC_MESSAGE_VIEW, a conversation (ONELINE 2)

    /// The window with control id `id`; null for an unknown id or one not made yet.
    QWidget *ById(int id) const;
};

class ChildWindowFactory {
public:
    /// Makes the lists and the message view, all hidden, in start-up order: the chooser
    /// list (with its two rows), the message list, the message view, the conversation list.
    static void CreateLists(ChildWindows &children, QWidget *client);
    /// Makes the reply box, then the new message box, hidden; word wrap from WORDWRAP.
    static void CreateComposeBoxes(ChildWindows &children, QWidget *client, const Settings &settings);
    /// The control id a child was made with (-1 for other widgets).
    static int ControlId(const QWidget *widget);
};

}  // namespace zv
