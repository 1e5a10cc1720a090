#pragma once
// The user's changes to stored messages: deleting the selected message or the
// selected conversation, and marking the shown conversation's messages read a moment
// after it was shown. Each change is made in the store first and then mirrored in the
// model and on the screen. The main window owns one.
//
// Design notes
// 1. Runs on the user-interface thread. The store is used inside one
//    OpenSmsStore/ReleaseSmsStore span per operation; the model is changed under the
//    model lock, always taken after the store (as the loader and the store's reports
//    take them), never the other way round.
// 2. A question box runs the event loop, so the model may have moved on while it was
//    shown. Once the store is open (no load or store report can change the model
//    then) the conversation and the message are looked up again: the message by its
//    entry in MessageIdTable (idIndex), the conversation by currentConversation, which
//    grouping keeps on the conversation when it moves it.
// 3. A single message stays in the model when the store could not delete it; a
//    conversation is removed from the model even when some of its messages could not
//    be deleted (each failure was shown). Marking read always shows the messages read.
//
// Operation -> what starts it:
//   DeleteSelectedMessage       command 40017 "Delete Message"
//   DeleteSelectedConversation  command 40028 "Delete Conversation"
//   ReadMarkTimerExpired        TIMER_READ_MARK, started when a conversation is shown
#include <functional>
#include <utility>

class QString;
class QWidget;

namespace zv {

struct ChildWindows;
class ConversationLists;
class MessageBoxHost;
struct ModelTables;
class Screens;
struct Settings;
class StoreSession;
class ZVMsgList;

class MessageEdits {
public:
    /// The edits on the screens of `window` (the owner of the boxes, through `boxes`),
    /// over the store `session` answers (null before logon) and `model`. All outlive this.
    MessageEdits(QWidget &window, ChildWindows &children, Screens &screens, ConversationLists &lists,
                 ModelTables &model, const Settings &settings, MessageBoxHost &boxes,
                 std::function<StoreSession *()> session)
        : m_window(window), m_children(children), m_screens(screens), m_lists(lists), m_model(model),
          m_settings(settings), m_boxes(boxes), m_session(std::move(session))
    {
    }

    /// Deletes the selected message of the shown conversation (in the single message
    /// view the one it shows), asking first when CONDEL is set. Nothing without a
    /// selected message (or on a placeholder row); on No the list keeps everything and
    /// takes the focus. A failing store shows its text and "Unable to Delete Current
    /// Message." and the message stays. The single message view then shows the message
    /// before (after, when the first went), or the conversation list when none is left.
    void DeleteSelectedMessage();
    /// Deletes every message of the selected (else the current) conversation and the
    /// conversation itself, always asking first (naming the number when the
    /// conversation has no name). Nothing without one; on No the list
    /// takes the focus. "FindSMSMessage Store Failed" keeps the conversation; a message
    /// that cannot be deleted shows "Unable to Delete Current Message." and the rest go on.
    void DeleteSelectedConversation();
    /// Marks the unread messages of the current conversation read in the store and in
    /// the model; answers how many were unread, -1 without a current conversation, and
    /// 0 when the store cannot be opened ("FindSMSMessage Store Failed"; nothing marked).
    int MarkConversationRead();
    /// The read-mark timer ran out (the window has stopped it): marks the conversation
    /// read when ConversationView shows, and redraws what changed. Nothing on any
    /// other screen.
    void ReadMarkTimerExpired();

private:
    void ShowPlain(const QString &text);
    /// The session with the store open, or null after "FindSMSMessage Store Failed".
    StoreSession *OpenStore();
    /// True (after the read-only text) on a read-only device, where nothing is deleted.
    bool ChangeRefused();
    void RemoveMessageRow(int row, int selectedAfter);
    void ShowNeighbourOf(int removed);
    void RedrawUnreadRows(int count);
    ZVMsgList *MessageView() const;
    bool ShowsChat() const;

    QWidget &m_window;
    ChildWindows &m_children;
    Screens &m_screens;
    ConversationLists &m_lists;
    ModelTables &m_model;
    const Settings &m_settings;
    MessageBoxHost &m_boxes;
    std::function<StoreSession *()> m_session;  // null before logon and after logoff
};

}  // namespace zv
