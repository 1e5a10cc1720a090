#pragma once
// The screen state machine: which screen the main window shows and how each is
// entered.
//
// Invariants:
//  1. Exactly one ScreenState at a time; it starts as Loading and only OnLoadComplete
//     leaves Loading.
//  2. Entering a screen hides the child windows of the others, shows its own soft-key
//     bar and sets its title; ConversationView and MessageView need a current
//     conversation (and MessageView a selected message), or nothing happens.
//  3. Counter limits only grow in steps of 160 up to 640 and never shrink while typing.
//
//   Loading --load complete--> MailChooser | ConversationView | NewMessage | Main
//   Main --view/Enter--> ConversationView --Enter--> MessageView --Back--> ConversationView
//   ConversationView --Back/"Main Contacts"--> Main;  NewMessage --Cancel/sent--> Main
//   any --second launch--> MailChooser | as the recipient request
//
// Transition -> function: enter Main ShowMainScreen; open a row OpenSelectedConversation
// -> ShowConversation; open a message OpenSelectedMessage -> ShowMessageView; chooser
// ShowMailChooser / ChooseMailProgram; new message ShowNewMessage; load completion
// OnLoadComplete; recipient request OpenRecipientRequest.
#include <QString>

namespace zv {

class MainWindow;
class ComposeBox;

enum class ScreenState : int {
    Main = 0,
    ConversationView = 1,
    Loading = 2,
    MessageView = 3,
    MailChooser = 4,
    NewMessage = 5,
};

/// Who a new message goes to.
struct NewMessageRecipient {
    int contactId = -1;   // the contact, -1 for none
    int fieldType = -1;   // the contact's number field, -1 for none
    QString typedNumber;  // a number typed or handed over when there is no contact
};

class Screens {
public:
    explicit Screens(MainWindow &window) : m_window(window) {}

    ScreenState State() const { return m_state; }
    void ShowMainScreen();
    /// Nothing when the conversation list has no selection.
    void OpenSelectedConversation();
    /// Nothing when there is no current conversation.
    void ShowConversation(int messageIndex, bool reload);
    /// Nothing without a selected message (in the list formats).
    void OpenSelectedMessage();
    /// Nothing when there is no current conversation or selected message.
    void ShowMessageView();
    /// Back from the single message to the conversation.
    void BackToConversation();
    void ShowMailChooser();
    /// Acts on the chooser's row; false when the program is to close.
    bool ChooseMailProgram();
    void ShowNewMessage();
    void OnLoadComplete(bool sentItemsMissing);
    /// Opens the request in recipientText; an empty address ("", blanks, a name with
    /// "<>") fits nothing and lands on Main.
    void OpenRecipientRequest();
    /// Title = name [length/limit] for the reply box (the name alone at length 0).
    void UpdateConversationTitle();
    /// Title = "New Message" [length/limit] for the new message box.
    void UpdateNewMessageTitle();

    /// The counter limit for a box of `length` characters given the previous limit.
    static int CounterLimit(int length, int previousLimit);
    /// The conversation title name from a conversation's name and number.
    static QString ConversationTitleName(const QString &name, const QString &number);

    int currentConversation = -1;     // row of the shown conversation, -1 none
    int keptItemData = 0;             // item data of that row when opened
    int keptImageIndex = 0;           // image index of that row when opened
    int selectedMessage = -1;         // message index within the conversation, -1 none
    bool newMessageArrived = false;   // the store changed while MessageView was shown
    QString forwardText;              // text for the next compose box shown
    QString conversationTitleName;    // name part of the ConversationView title
    int replyLength = 0;              // characters in the reply box
    int replyLimit = 160;             // its counter limit
    int newMessageLength = 0;         // characters in the new message box
    int newMessageLimit = 160;        // its counter limit
    NewMessageRecipient recipient;    // who a new message goes to

private:
    void PutForwardText(ComposeBox &box, bool reply);

    MainWindow &m_window;
    ScreenState m_state = ScreenState::Loading;
};

}  // namespace zv
