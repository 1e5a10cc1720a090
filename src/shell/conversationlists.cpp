/*
 * Fills the conversation list and a conversation's messages from the model tables, and keeps both
 * in step with store reloads, contact changes and moves between the messages and the reply box.
 * The model lock is held only while counts and rows are read; the rows hold only ids, which the
 * row painters look up when they draw. In the chat form (oneLine set to ONELINE_VARIABLE) messages
 * go to the ZVMsgList view instead of the message QListView. FocusReplyBox saves
 * m_rememberedMessageRow and FocusMessageList uses it. The row data kept in Screens is checked by
 * IsSameConversationRow and looked up by SelectConversationRow to find the open conversation
 * again.
 */
#include "shell/conversationlists.h"

#include "compose/composebox.h"
#include "model/modeltables.h"
#include "render/conversationrowdelegate.h"
#include "render/conversationrows.h"
#include "render/zvmsglist.h"
#include "resources/controlids.h"
#include "settings/settings.h"
#include "shell/childwindows.h"
#include "shell/listrows.h"
#include "shell/readmarktimer.h"
#include "shell/screens.h"
#include "shell/snapshotstart.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QStandardItemModel>
#include <utility>

namespace zv {
namespace {

// The conversation list's rows when they may be written now: none while the list copy
// stands in (the load's completion fills the list) or before the list is made.
QStandardItemModel *ConversationRowsToWrite(const SnapshotStart &listCopy, QListView *list)
{
    // Null either while the list copy holds fills back, or when RowsOf finds no list or a model
    // that is not a QStandardItemModel.
    return listCopy.FillsHeldBack() ? nullptr : RowsOf(list);
}

}  // namespace

ConversationLists::ConversationLists(QWidget &window, ChildWindows &children, Screens &screens,
                                     ReadMarkTimer &readMark, ModelTables &model, const RenderContext &drawing,
                                     const Settings &settings, SnapshotStart &listCopy)
    : m_window(window)
    , m_children(children)
    , m_screens(screens)
    , m_readMark(readMark)
    , m_model(model)
    , m_drawing(drawing)
    , m_settings(settings)
    , m_listCopy(listCopy)
{
}

// Each delegate has its list as parent, so the list deletes it; uniform item sizes let the view
// take every row's height from a single row.
void ConversationLists::InstallRowPainters()
{
    using Kind = ConversationRowDelegate::ListKind;
    const ChildWindows &children = m_children;
    const std::pair<QListView *, Kind> lists[] = {{children.conversationList, Kind::Conversations},
                                                  {children.messageList, Kind::Messages}};
    // A list that was not made is skipped, so this can run with either list missing.
    for (const auto &[list, kind] : lists) {
        if (!list)
            continue;
        list->setItemDelegate(new ConversationRowDelegate(kind, m_model, m_drawing, list));
        list->setUniformItemSizes(true);
    }
}

ZVMsgList *ConversationLists::MessageView() const
{
    return qobject_cast<ZVMsgList *>(m_children.messageView);
}

// In the chat form the message QListView is never filled; FillMessageList and FocusMessageList
// work on the ZVMsgList view instead.
bool ConversationLists::ShowsChat() const { return m_settings.oneLine == ONELINE_VARIABLE; }

void ConversationLists::FillConversationList()
{
    QListView *list = m_children.conversationList;
    QStandardItemModel *rows = ConversationRowsToWrite(m_listCopy, list);
    if (!rows)
        return;
    // The list copy is told before the rows are cleared, so it learns of every rewrite made here.
    m_listCopy.ListChanged();  // list copy
    // Updates stay off while the list is cleared and refilled, so it is not repainted once per
    // appended row.
    list->setUpdatesEnabled(false);
    rows->clear();
    {
        ModelTables &model = m_model;
        // The lock covers the count, the loop and the selection, so the rows match one state of
        // the table.
        ModelLock guard(model.lock);
        const ConversationTable &table = model.conversations;
        // An empty table gets one ROW_EMPTY_LIST row and nothing selected, because SelectRow runs
        // only when Count() is above 0.
        if (table.Count() == 0)
            AppendRow(*rows, ROW_EMPTY_LIST, 0);
        for (const Conversation &c : table)
            AppendRow(*rows, c.contactId, c.numberIndex);
        if (table.Count() > 0)
            SelectRow(*list, 0);
    }
    list->setUpdatesEnabled(true);
}

void ConversationLists::FillMessageList(int row)
{
    Screens &screens = m_screens;
    ModelTables &model = m_model;
    int current = -1;
    int count = 0;
    {
        ModelLock guard(model.lock);
        current = model.CurrentConversation();
        if (!model.conversations.Valid(current))
            return;
        count = model.conversations.At(current).messages.Count();
    }
    if (ShowsChat()) {
        ZVMsgList *view = MessageView();
        if (!view)
            return;
        view->SetCurrentConversation(current);
        view->PrepareMessageList();
        // -1 means the last message: with 5 messages selected is 4 and the view scrolls to its
        // last item. With 0 messages selected is -1, which equals count - 1, so ScrollToLastItem
        // is also taken.
        const int selected = row == -1 ? count - 1 : row;
        screens.SelectMessage(selected);
        view->SetSelectedMessage(selected);
        if (selected == count - 1)
            view->ScrollToLastItem();
        else
            view->ScrollToItem(selected);
        // The read mark starts only after a message is selected, in both forms. An empty
        // conversation in the list form returns before this line.
        m_readMark.Start();
        return;
    }
    QListView *list = m_children.messageList;
    QStandardItemModel *rows = RowsOf(list);
    if (!rows)
        return;
    list->setUpdatesEnabled(false);
    rows->clear();
    if (count == 0) {
        AppendRow(*rows, ROW_EMPTY_LIST, 0);
        list->setUpdatesEnabled(true);
        return;
    }
    // Each message row carries the message's index in the conversation as item data, with image
    // index 0.
    for (int i = 0; i < count; ++i)
        AppendRow(*rows, i, 0);
    const int select = row == -1 ? count - 1 : row;
    // A row at or past the end leaves nothing selected, but the read mark still starts.
    if (select < count)
        SelectRow(*list, select);
    list->setUpdatesEnabled(true);
    m_readMark.Start();
}

void ConversationLists::FocusReplyBox()
{
    QListView *list = m_children.messageList;
    if (!ShowsChat() && list && list->selectionModel()) {
        // SelectedRow gives -1 when nothing is selected. The selection is then cleared, so the
        // list shows no selection while the reply box has the focus.
        m_rememberedMessageRow = SelectedRow(list);
        list->selectionModel()->clear();
    }
    if (ComposeBox *box = m_children.replyBox)
        box->setFocus();
}

void ConversationLists::FocusMessageList()
{
    if (ShowsChat()) {
        if (ZVMsgList *view = MessageView())
            view->setFocus();
        return;
    }
    QListView *list = m_children.messageList;
    if (!list || list->model()->rowCount() == 0)
        return;
    // With nothing remembered the last row is used: 3 rows gives row 2. The value is kept after
    // use, so the next return picks the same row. The empty-list placeholder counts as one row.
    if (m_rememberedMessageRow == -1)
        m_rememberedMessageRow = list->model()->rowCount() - 1;
    SelectRow(*list, m_rememberedMessageRow);
    list->setFocus();
}

void ConversationLists::StepMessage(int delta)
{
    // Screens keeps the selected message index. -1 means none is selected, and then nothing moves.
    const int selected = m_screens.SelectedMessage();
    if (selected != -1)
        ShowMessage(selected + delta);
}

void ConversationLists::ShowMessage(int index)
{
    ModelTables &model = m_model;
    int count = 0;
    {
        ModelLock guard(model.lock);
        const int current = model.CurrentConversation();
        if (current == -1 || !model.conversations.Valid(current))
            return;
        count = model.conversations.At(current).messages.Count();
    }
    // Both ends are covered here: stepping back from message 0 asks for index -1, and that is
    // rejected.
    if (index < 0 || index >= count)
        return;
    m_screens.SelectMessage(index);
    SelectMessageRow(index);
    // update() queues a paint; repaint() then draws the window at once rather than waiting for
    // that queued paint.
    m_window.update();
    m_window.repaint();
}

void ConversationLists::SelectMessageRow(int row)
{
    QListView *list = m_children.messageList;
    // Whichever of the two forms exists is updated. In the list form a row past the model's last
    // row is left unselected.
    if (list && row < list->model()->rowCount())
        SelectRow(*list, row);
    if (ZVMsgList *view = MessageView())
        view->SetSelectedMessage(row);
}

void ConversationLists::ShowPreviousMessage() { StepMessage(-1); }
void ConversationLists::ShowNextMessage() { StepMessage(+1); }

int ConversationLists::SelectConversationRow(int contactId, int numberIndex)
{
    QListView *list = m_children.conversationList;
    if (!list)
        return -1;
    // A linear scan that stops at the first row matching both values, so duplicate rows resolve to
    // the lowest index.
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        if (RowItemData(*list, row) == contactId && RowImageIndex(*list, row) == numberIndex) {
            SelectRow(*list, row);
            return row;
        }
    }
    return -1;
}

bool ConversationLists::IsSameConversationRow() const
{
    const Screens &screens = m_screens;
    QListView *list = m_children.conversationList;
    const int current = screens.CurrentConversation();
    // The current conversation index from Screens is used as a row index. A negative or
    // out-of-range index gives false instead of reading a missing row.
    if (!list || current < 0 || current >= list->model()->rowCount())
        return false;
    return RowItemData(*list, current) == screens.KeptItemData() &&
           RowImageIndex(*list, current) == screens.KeptImageIndex();
}

void ConversationLists::RefreshAfterStoreChange(bool created)
{
    switch (m_screens.State()) {
    case ScreenState::ConversationView:
        // An open conversation is refilled with -1, so its newest message is selected.
        FillMessageList(-1);
        break;
    case ScreenState::MessageView:
        m_screens.NoteNewMessageArrived();
        break;
    // On Main the rows do not change: each row is drawn from the model, so a viewport repaint
    // shows the new data. A list that was never made is skipped.
    case ScreenState::Main:
        if (created && m_children.conversationList) {
            m_children.conversationList->viewport()->update();
            m_children.conversationList->setFocus();
        }
        break;
    default:
        break;
    }
}

void ConversationLists::RefreshAfterContactsChange()
{
    QListView *list = m_children.conversationList;
    QStandardItemModel *rows = ConversationRowsToWrite(m_listCopy, list);
    if (!rows)
        return;
    // This is checked before the rows are rewritten. Afterwards the row may carry new values that
    // no longer equal the kept ones.
    const bool openKept = IsSameConversationRow();
    {
        ModelLock guard(m_model.lock);
        const ConversationTable &table = m_model.conversations;
        // Matching never adds, removes or moves a conversation, so the rows stay where
        // they are and take the new data in place. A list out of step with the model
        // is about to be filled from it (a load, a new conversation) and is left to that.
        if (rows->rowCount() != table.Count())
            return;
        // Items are changed in place instead of being removed and added again, so the selection
        // and current row stay as they are.
        for (int row = 0; row < table.Count(); ++row) {
            QStandardItem *item = rows->item(row);
            item->setData(table.At(row).contactId, ItemDataRole);
            item->setData(table.At(row).numberIndex, ImageIndexRole);
        }
    }
    m_listCopy.ListChanged();  // list copy: written again with the contacts' new stamp
    // The kept row data takes the row's new values, so a later IsSameConversationRow or
    // AfterReload still finds this conversation.
    if (openKept) {
        const int current = m_screens.CurrentConversation();
        m_screens.KeepRowData(RowItemData(*list, current), RowImageIndex(*list, current));
    }
    list->viewport()->update();
    m_window.update();
    // On the conversation screens the message views are repainted too, because their rows are
    // drawn from the model.
    if (m_screens.State() == ScreenState::ConversationView || m_screens.State() == ScreenState::MessageView) {
        if (QWidget *view = m_children.messageView)
            view->update();
        if (m_children.messageList)
            m_children.messageList->viewport()->update();
    }
}

void ConversationLists::AfterReload(bool live)
{
    // Only a shown conversation is looked for: on the other screens the list keeps the
    // user's own selection (the kept row data belongs to the last conversation opened).
    const ScreenState state = m_screens.State();
    if (state != ScreenState::ConversationView && state != ScreenState::MessageView)
        return;
    // The row at the current index may no longer carry the kept data. The kept pair is then looked
    // up again, and the model's current conversation becomes the found row, or -1 when none
    // matches.
    if (!IsSameConversationRow()) {
        const int row = SelectConversationRow(m_screens.KeptItemData(), m_screens.KeptImageIndex());
        m_model.SetCurrentConversation(row);
        if (row == -1) {
            m_screens.ShowMainScreen();
            return;
        }
    }
    // Without `live` the method stops once the conversation has been found again; nothing is
    // refilled.
    if (!live)
        return;
    if (m_screens.State() == ScreenState::ConversationView)
        FillMessageList(-1);
    else if (m_screens.State() == ScreenState::MessageView)
        m_screens.NoteNewMessageArrived();
}

}  // namespace zv
