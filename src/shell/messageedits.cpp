#include "shell/messageedits.h"

#include "contacts/numberfield.h"
#include "model/conversationpartyname.h"
#include "model/modeltables.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/waitcursor.h"
#include "render/zvmsglist.h"
#include "resources/stringtable.h"
#include "resources/textformat.h"
#include "settings/settings.h"
#include "shell/listrows.h"
#include "shell/mainwindow.h"
#include "shell/programsubsystems.h"
#include "shell/storeconnection.h"
#include "store/storeedits.h"
#include "store/storesession.h"

#include <QListView>
#include <QRegion>
#include <QStandardItemModel>
#include <algorithm>
#include <utility>
#include <vector>

namespace zv {
namespace {

constexpr uint32_t kQuestionStyle = MB_YESNO | MB_ICONQUESTION;

QString StoreFailedText() { return LoadResourceString(IDS_STORE_FAILED); }
QString UnableToDeleteText() { return QStringLiteral("Unable to Delete Current Message."); }

// The index of the message made with `idIndex` in `conversation`, trying `hint` first;
// -1 when it is no longer there.
int FindMessage(const Conversation &conversation, int idIndex, int hint)
{
    const auto &messages = conversation.messages;
    if (messages.Valid(hint) && messages.At(hint).idIndex == idIndex)
        return hint;
    for (int i = 0; i < messages.Count(); ++i) {
        if (messages.At(i).idIndex == idIndex)
            return i;
    }
    return -1;
}

// Removes message `index`; a request to measure the whole conversation again, carried
// by the first message, passes to the new first one.
void RemoveMessage(Conversation &conversation, int index)
{
    const bool measureAgain = index == 0 && conversation.messages.At(0).cachedHeight == -1;
    conversation.messages.Remove(index);
    if (measureAgain && conversation.messages.Count() > 0)
        conversation.messages.At(0).cachedHeight = -1;
}

}  // namespace

bool MessageEdits::ShowsChat() const { return m_program.CurrentSettings().oneLine == ONELINE_VARIABLE; }

ZVMsgList *MessageEdits::MessageView() const
{
    return qobject_cast<ZVMsgList *>(m_window.Children().messageView);
}

void MessageEdits::ShowPlain(const QString &text)
{
    m_program.Boxes().Show(&m_window, text, QString(), MB_OK);
}

bool MessageEdits::ChangeRefused()
{
    StoreSession *session = m_program.Store().Session();
    if (!session || !session->RefuseChange(&m_window))
        return false;
    m_window.FocusCurrentScreen();
    return true;
}

StoreSession *MessageEdits::OpenStore()
{
    StoreSession *session = m_program.Store().Session();
    if (session && session->OpenSmsStore(&m_window))
        return session;
    ShowPlain(StoreFailedText());
    return nullptr;
}

void MessageEdits::DeleteSelectedMessage()
{
    Screens &screens = m_window.ScreenMachine();
    ModelTables &model = m_program.Model();
    // The single message view deletes the message it shows; the list behind it follows
    // that message, but the shown one is what the user means.
    const bool messageView = screens.State() == ScreenState::MessageView;
    const int index = ShowsChat() || messageView ? screens.SelectedMessage()
                                                 : SelectionMark(m_window.Children().messageList);
    TextMessage message;
    {
        ModelLock guard(model.lock);
        const Conversation *conversation = model.CurrentConversationRecord();
        // The placeholder row of a conversation without messages names no message.
        if (!conversation || !conversation->messages.Valid(index))
            return;
        message = conversation->messages.At(index);
    }
    if (ChangeRefused())
        return;
    if (m_program.CurrentSettings().confirmDelete != 0 &&
        m_program.Boxes().Show(&m_window, LoadResourceString(IDS_DELETE_MESSAGE_QUESTION), QString(), kQuestionStyle) == IDNO) {
        m_window.FocusCurrentScreen();
        return;
    }
    screens.SelectMessage(-1);
    if (ZVMsgList *view = MessageView())
        view->SetSelectedMessage(-1);
    StoreSession *session = OpenStore();
    if (!session) {
        m_window.FocusCurrentScreen();
        return;
    }
    QByteArray entry;
    {
        ModelLock guard(model.lock);
        entry = model.messageIds.Get(message.idIndex).bytes;
    }
    const Result hr = DeleteMessageInStore(*session, *session->SmsStore(), entry, message.kind);
    int removed = -1;
    if (!Failed(hr)) {
        ModelLock guard(model.lock);
        const int current = model.CurrentConversation();
        if (model.conversations.Valid(current)) {
            Conversation &conversation = model.conversations.At(current);
            removed = FindMessage(conversation, message.idIndex, index);
            if (removed >= 0)
                RemoveMessage(conversation, removed);
        }
    }
    session->ReleaseSmsStore();
    if (Failed(hr))
        ShowPlain(UnableToDeleteText());
    if (removed >= 0) {
        RemoveMessageRow(removed, removed - 1);
        if (messageView && screens.State() == ScreenState::MessageView)
            ShowNeighbourOf(removed);
    }
    m_window.FocusCurrentScreen();
}

void MessageEdits::ShowNeighbourOf(int removed)
{
    // The single message view never stays on a message that is gone, where Left and
    // Right would find nothing: it shows the message before (the one after when the
    // first went), or the conversation list once the conversation has none left.
    int remaining = 0;
    {
        ModelTables &model = m_program.Model();
        ModelLock guard(model.lock);
        const Conversation *conversation = model.CurrentConversationRecord();
        remaining = conversation ? conversation->messages.Count() : 0;
    }
    if (remaining == 0) {
        m_window.ScreenMachine().ShowMainScreen();
        return;
    }
    m_window.Lists().ShowMessage(std::max(removed - 1, 0));
}

void MessageEdits::RemoveMessageRow(int row, int selectedAfter)
{
    QListView *list = m_window.Children().messageList;
    if (QStandardItemModel *rows = RowsOf(list); rows && row < rows->rowCount())
        rows->removeRow(row);
    if (ShowsChat()) {
        m_window.ScreenMachine().SelectMessage(selectedAfter);
        ZVMsgList *view = MessageView();
        if (!view)
            return;
        // The scroll position is the sum of the heights above the top item: measured
        // again without the deleted message, then scrolled to the new selection.
        int count = 0;
        {
            ModelTables &model = m_program.Model();
            ModelLock guard(model.lock);
            const Conversation *conversation = model.CurrentConversationRecord();
            count = conversation ? conversation->messages.Count() : 0;
        }
        view->PrepareMessageList();
        view->SetSelectedMessage(selectedAfter);
        if (selectedAfter >= 0 && selectedAfter == count - 1)
            view->ScrollToLastItem();
        else if (selectedAfter >= 0)
            view->ScrollToItem(selectedAfter);
        view->update();
        return;
    }
    if (!list || !list->selectionModel())
        return;
    if (selectedAfter >= 0 && selectedAfter < list->model()->rowCount()) {
        SelectRow(*list, selectedAfter);
        return;
    }
    // The first message went: no row is selected, and none is current either, so the
    // next "Delete Message" finds nothing to delete.
    list->selectionModel()->clear();
}

void MessageEdits::DeleteSelectedConversation()
{
    QListView *list = m_window.Children().conversationList;
    ModelTables &model = m_program.Model();
    const int row = SelectionMark(list);
    QString name;
    int numberIndex = -1;
    {
        ModelLock guard(model.lock);
        // The placeholder row of an empty list names no conversation.
        if (row >= 0 && !model.conversations.Valid(row))
            return;
        if (row >= 0)
            model.SetCurrentConversation(row);
        const Conversation *conversation = model.CurrentConversationRecord();
        if (!conversation)
            return;
        // A typed number's conversation has no name: the question names the number.
        name = ConversationPartyName(*conversation);
        numberIndex = conversation->numberIndex;
    }
    if (ChangeRefused())
        return;
    const QString question = FormatText(LoadResourceString(IDS_DELETE_ALL_QUESTION), {NumberFieldLabel(numberIndex), name});
    if (m_program.Boxes().Show(&m_window, question, QString(), kQuestionStyle) == IDNO) {
        m_window.FocusCurrentScreen();
        return;
    }
    WaitCursor wait;
    m_window.ScreenMachine().SelectMessage(-1);
    StoreSession *session = OpenStore();
    if (!session)
        return;
    std::vector<std::pair<QByteArray, int32_t>> messages;  // entry and kind, oldest first
    {
        ModelLock guard(model.lock);
        if (const Conversation *conversation = model.CurrentConversationRecord()) {
            for (const TextMessage &m : conversation->messages)
                messages.emplace_back(model.messageIds.Get(m.idIndex).bytes, m.kind);
        }
    }
    for (const auto &[entry, kind] : messages) {
        if (Failed(DeleteMessageInStore(*session, *session->SmsStore(), entry, kind)))
            ShowPlain(UnableToDeleteText());
    }
    int current = -1;
    int remaining = 0;
    bool removed = false;
    {
        // Still inside the store span: no store report can move the conversation
        // between the deletes and its removal.
        ModelLock guard(model.lock);
        current = model.CurrentConversation();
        removed = model.conversations.Valid(current);
        model.conversations.Remove(current);
        // The index would now name the next conversation.
        model.SetCurrentConversation(-1);
        remaining = model.conversations.Count();
    }
    session->ReleaseSmsStore();
    if (QStandardItemModel *rows = RowsOf(list); rows && removed && current < rows->rowCount())
        rows->removeRow(current);
    if (list && remaining > 0 && list->model()->rowCount() > 0)
        SelectRow(*list, std::clamp(current - 1, 0, list->model()->rowCount() - 1));
    if (list)
        list->viewport()->update();
    m_window.FocusCurrentScreen();
}

int MessageEdits::MarkConversationRead()
{
    ModelTables &model = m_program.Model();
    if (!model.CurrentConversationRecord())
        return -1;
    StoreSession *session = OpenStore();
    if (!session)
        return 0;
    int count = 0;
    {
        ModelLock guard(model.lock);
        const int current = model.CurrentConversation();
        if (model.conversations.Valid(current)) {
            // A message the store cannot mark still shows read: its result is not used.
            for (TextMessage &m : model.conversations.At(current).messages) {
                if (m.unread) {
                    MarkMessageReadInStore(*session->SmsStore(), model.messageIds.Get(m.idIndex).bytes);
                    ++count;
                }
                m.unread = 0;
            }
        }
    }
    session->ReleaseSmsStore();
    return count;
}

void MessageEdits::ReadMarkTimerExpired()
{
    if (m_window.ScreenMachine().State() != ScreenState::ConversationView)
        return;
    const int marked = MarkConversationRead();
    if (marked < 1)
        return;
    if (ShowsChat()) {
        if (ZVMsgList *view = MessageView())
            view->repaint();
        else
            m_window.repaint();
        return;
    }
    RedrawUnreadRows(marked);
}

void MessageEdits::RedrawUnreadRows(int count)
{
    QListView *list = m_window.Children().messageList;
    if (!list || !list->model())
        return;
    // The unread messages are the newest, at the end, with the row above them.
    const int rows = list->model()->rowCount();
    QRegion region;
    for (int row = std::max(0, rows - count - 1); row < rows; ++row)
        region += list->visualRect(list->model()->index(row, 0));
    list->viewport()->repaint(region);
}

}  // namespace zv
