#pragma once
// The screen state machine: which screen the main window shows and how each is
// entered.
//
// Invariants:
//  1. Exactly one ScreenState at a time; it starts as Loading. OnLoadComplete leaves
//     Loading, unless a hand-over (or "New") left it before; a hand-over that comes while
//     loading is shown at once and kept as the launch's request (the latest one wins),
//     so that loading's end carries it out again with every conversation known.
//  2. Entering a screen hides the child windows of the others, shows its own soft-key
//     bar and sets its title; ConversationView and MessageView need a current
//     conversation (and MessageView a selected message), or nothing happens.
//  3. Counter limits only grow in steps of 160 up to 640 and never shrink while typing.
//  4. A request that opens a compose box never throws away what is typed: the text of
//     the box on show goes into the box opened, with the request's text in front of it.
//
//   Loading --load complete--> MailChooser | ConversationView | NewMessage | Main
//   Main --view/Enter--> ConversationView --Enter--> MessageView --Back--> ConversationView
//   ConversationView --Back/"Main Contacts"--> Main;  NewMessage --Cancel/sent--> Main
//   any --second launch--> MailChooser | as the recipient request
//
// Transition -> function: enter Main ShowMainScreen; open a row OpenSelectedConversation
// -> OpenConversation -> ShowConversation; open a message OpenSelectedMessage ->
// ShowMessageView; chooser ShowMailChooser / ChooseMailProgram; new message
// ShowNewMessage; load completion OnLoadComplete; recipient request OpenRecipientRequest.
//
// The shown conversation is the model's (ModelTables::CurrentConversation), read and
// written under the model lock, because grouping moves it; everything else here
// belongs to the user-interface thread.
#include "compose/newmessagerecipient.h"

#include <QString>
#include <functional>
#include <utility>

class QWidget;

namespace zv {

struct ChildWindows;
class ComposeBox;
struct ComposeDraft;
class ContactsApp;
class ContactTable;
class ConversationLists;
struct LaunchRequest;
struct LayoutMetrics;
class MessageBoxHost;
struct ModelTables;
class RecipientFlow;
class ScreenFrame;
struct Settings;
class SettingsStore;

enum class ScreenState : int {
    Main = 0,
    ConversationView = 1,
    Loading = 2,
    MessageView = 3,
    MailChooser = 4,
    NewMessage = 5,
};

class Screens {
public:
    /// What the screens work with; every one outlives them.
    struct Parts {
        QWidget &window;                  // takes the keys on the single message; owns the boxes
        ScreenFrame &frame;               // title strip, soft-key bar
        QWidget &client;                  // the client area, drawn again on a change of screen
        ChildWindows &children;
        ConversationLists &lists;         // fills a conversation's messages
        RecipientFlow &recipients;        // asks for the recipient of a request without one
        const LayoutMetrics &metrics;
        ModelTables &model;
        Settings &settings;
        SettingsStore &settingsStore;     // the first run's settings
        LaunchRequest &request;           // this launch's request, and later hand-overs
        MessageBoxHost &boxes;
        const ContactTable &contacts;
        std::function<ContactsApp *()> contactsApp;  // null before the contacts start
        std::function<void()> startSystemMessaging;  // the chooser's "Outlook Mail"
    };

    explicit Screens(Parts parts) : m_parts(std::move(parts)) {}

    ScreenState State() const { return m_state; }
    /// True once the load completed (OnLoadComplete ran).
    bool LoadCompleted() const { return m_loadCompleted; }
    void ShowMainScreen();
    /// Nothing when the conversation list has no selection.
    void OpenSelectedConversation();
    /// Makes conversation-list row `row` the current conversation, keeps the row's item
    /// data and image index, and shows it with its last message selected.
    void OpenConversation(int row);
    /// Nothing when there is no current conversation.
    void ShowConversation(int messageIndex, bool reload);
    /// Nothing without a selected message (in the list formats).
    void OpenSelectedMessage();
    /// Nothing when there is no current conversation or selected message.
    void ShowMessageView();
    /// Back from the single message to the conversation.
    void BackToConversation();
    void ShowMailChooser();
    /// Acts on the chooser's row; false when the program is to close. The launch's
    /// request for the chooser counts as answered.
    bool ChooseMailProgram();
    /// A second launch asks for the e-mail chooser: shown at once; while loading it also
    /// becomes the launch's request, so that loading's end shows it rather than Main.
    void MailChooserRequested();
    /// A second launch (or a chosen notice) asks to write to `recipientText` with
    /// `body`: it becomes the launch's request, replacing one for the chooser, and is
    /// opened.
    void WriteRequested(const QString &recipientText, const QString &body);
    void ShowNewMessage();
    /// Leaves Loading for the launch's request; with none, for Main, unless a screen was
    /// entered meanwhile (it stays).
    void OnLoadComplete(bool sentItemsMissing);
    /// Whether the last full load found no Sent Items; the first-run notice at load
    /// completion depends on it. Set from the load thread before it reports completion.
    void SetSentItemsMissing(bool missing) { m_sentItemsMissing = missing; }
    bool SentItemsMissing() const { return m_sentItemsMissing; }
    /// Focuses the current screen's control (Main, MailChooser, ConversationView only).
    void FocusCurrentScreen();
    /// Opens the request in recipientText; an empty address ("", blanks, a name with
    /// "<>") fits nothing and lands on Main. A body with no recipient opens a new
    /// message holding it and then asks for the recipient (RecipientFlow's
    /// ChooseRecipientKeepingText), once the caller has returned. What the box on show
    /// held goes into the box opened, after the body.
    void OpenRecipientRequest();
    /// The reply box now holds `length` characters: the conversation title's counter.
    void ReplyTextChanged(int length);
    /// The new message box now holds `length` characters: the title's counter.
    void NewMessageTextChanged(int length);

    /// The shown conversation's index; -1 when none is.
    int CurrentConversation() const;
    /// The selected message of the shown conversation; -1 when none is.
    int SelectedMessage() const { return m_selectedMessage; }
    /// Selects message `index` of the shown conversation (-1: none).
    void SelectMessage(int index) { m_selectedMessage = index; }
    /// Item data and image index of the row the shown conversation was opened from.
    int KeptItemData() const { return m_keptItemData; }
    int KeptImageIndex() const { return m_keptImageIndex; }
    /// The shown conversation's row now carries `itemData` and `imageIndex` (its
    /// contact was matched again); kept in place of what it carried when opened.
    void KeepRowData(int itemData, int imageIndex)
    {
        m_keptItemData = itemData;
        m_keptImageIndex = imageIndex;
    }
    /// The store changed while the single message was shown: Back reloads the messages.
    void NoteNewMessageArrived() { m_newMessageArrived = true; }
    bool NewMessageArrived() const { return m_newMessageArrived; }
    /// Text put into the next compose box shown (then cleared).
    void SetForwardText(const QString &text) { m_forwardText = text; }
    QString ForwardText() const { return m_forwardText; }
    /// Who a new message goes to.
    const NewMessageRecipient &Recipient() const { return m_recipient; }
    void SetRecipient(const NewMessageRecipient &recipient) { m_recipient = recipient; }

    /// The counter limit for a box of `length` characters given the previous limit.
    static int CounterLimit(int length, int previousLimit);
    /// The conversation title name from a conversation's name and number.
    static QString ConversationTitleName(const QString &name, const QString &number);

private:
    void PutForwardText(ComposeBox &box, bool reply);
    /// The reply box on ConversationView, the new message box on NewMessage; else null.
    ComposeBox *ShownComposeBox() const;
    /// What the box on show holds; empty on a screen without one.
    ComposeDraft ShownDraft() const;
    /// Puts `draft` into the box of the conversation or new message just opened, with
    /// the request's body (once) in front; nothing on any other screen.
    void PutRequestBody(const ComposeDraft &draft);
    /// Title = name [length/limit] for the reply box (the name alone at length 0).
    void UpdateConversationTitle();
    /// Title = "New Message" [length/limit] for the new message box.
    void UpdateNewMessageTitle();

    Parts m_parts;
    ScreenState m_state = ScreenState::Loading;
    bool m_loadCompleted = false;       // OnLoadComplete ran: hand-overs are no longer kept
    int m_keptItemData = 0;             // item data of the shown conversation's row when opened
    int m_keptImageIndex = 0;           // image index of that row when opened
    int m_selectedMessage = -1;         // message index within the conversation, -1 none
    bool m_newMessageArrived = false;   // the store changed while MessageView was shown
    QString m_forwardText;              // text for the next compose box shown
    QString m_conversationTitleName;    // name part of the ConversationView title
    int m_replyLength = 0;              // characters in the reply box
    int m_replyLimit = 160;             // its counter limit
    int m_newMessageLength = 0;         // characters in the new message box
    int m_newMessageLimit = 160;        // its counter limit
    NewMessageRecipient m_recipient;    // who a new message goes to
    bool m_sentItemsMissing = false;    // the last load found no Sent Items (first-run notice)
};

}  // namespace zv
