#include "shell/conversationlists.h"

#include "model/modeltables.h"
#include "render/conversationrowdelegate.h"
#include "render/conversationrows.h"
#include "render/rendercontext.h"
#include "render/zvmsglist.h"
#include "settings/settings.h"
#include "shell/composebox.h"
#include "shell/mainwindow.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QStandardItemModel>

namespace zv {
namespace {

QStandardItemModel *RowsOf(QListView *list)
{
    return list ? qobject_cast<QStandardItemModel *>(list->model()) : nullptr;
}

void AppendRow(QStandardItemModel *rows, int itemData, int imageIndex)
{
    auto *item = new QStandardItem;
    item->setData(itemData, Qt::UserRole);
    item->setData(imageIndex, Qt::UserRole + 1);
    item->setEditable(false);
    rows->appendRow(item);
}

// Selected and focused, the selection mark, and scrolled into view.
void SelectRow(QListView *list, int row)
{
    const QModelIndex index = list->model()->index(row, 0);
    list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list->scrollTo(index);
}

int SelectionMark(const QListView *list)
{
    if (!list || !list->selectionModel())
        return -1;
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

}  // namespace

ConversationLists::ConversationLists(MainWindow &window, ModelTables &model, const RenderContext &context,
                                     ZVMsgList *messageView)
    : m_window(window)
    , m_model(model)
    , m_context(context)
    , m_messageView(messageView)
{
    ChildWindows &children = window.Children();
    const int &current = window.ScreenMachine().currentConversation;
    using Kind = ConversationRowDelegate::ListKind;
    if (children.conversationList) {
        children.conversationList->setItemDelegate(
            new ConversationRowDelegate(Kind::Conversations, model, context, current, children.conversationList));
        children.conversationList->setUniformItemSizes(true);
    }
    if (children.messageList) {
        children.messageList->setItemDelegate(
            new ConversationRowDelegate(Kind::Messages, model, context, current, children.messageList));
        children.messageList->setUniformItemSizes(true);
    }
}

void ConversationLists::FillConversationList()
{
    QListView *list = m_window.Children().conversationList;
    QStandardItemModel *rows = RowsOf(list);
    if (!rows)
        return;
    list->setUpdatesEnabled(false);
    rows->clear();
    {
        ModelLock guard(m_model.lock);
        const ConversationTable &table = m_model.conversations;
        if (table.Count() == 0)
            AppendRow(rows, ROW_EMPTY_LIST, 0);
        for (const Conversation &c : table)
            AppendRow(rows, c.contactId, c.numberIndex);
        if (table.Count() > 0)
            SelectRow(list, 0);
    }
    list->setUpdatesEnabled(true);
}

void ConversationLists::FillMessageList(int row)
{
    Screens &screens = m_window.ScreenMachine();
    const int current = screens.currentConversation;
    int count = 0;
    {
        ModelLock guard(m_model.lock);
        if (!m_model.conversations.Valid(current))
            return;
        count = m_model.conversations.At(current).messages.Count();
    }
    if (m_window.Context().settings.oneLine == 2) {
        if (!m_messageView)
            return;
        m_messageView->SetCurrentConversation(current);
        m_messageView->PrepareMessageList();
        screens.selectedMessage = row == -1 ? count - 1 : row;
        m_messageView->SetSelectedMessage(screens.selectedMessage);
        if (screens.selectedMessage == count - 1)
            m_messageView->ScrollToLastItem();
        else
            m_messageView->ScrollToItem(screens.selectedMessage);
        m_window.StartReadMarkTimer();
        return;
    }
    QListView *list = m_window.Children().messageList;
    QStandardItemModel *rows = RowsOf(list);
    if (!rows)
        return;
    list->setUpdatesEnabled(false);
    rows->clear();
    if (count == 0) {
        AppendRow(rows, ROW_EMPTY_LIST, 0);
        list->setUpdatesEnabled(true);
        return;
    }
    for (int i = 0; i < count; ++i)
        AppendRow(rows, i, 0);
    const int select = row == -1 ? count - 1 : row;
    if (select < count)
        SelectRow(list, select);
    list->setUpdatesEnabled(true);
    m_window.StartReadMarkTimer();
}

void ConversationLists::FocusReplyBox()
{
    QListView *list = m_window.Children().messageList;
    if (m_window.Context().settings.oneLine != 2 && list && list->selectionModel()) {
        rememberedMessageRow = SelectionMark(list);
        list->selectionModel()->clear();
    }
    if (ComposeBox *box = m_window.Children().replyBox)
        box->setFocus();
}

void ConversationLists::FocusMessageList()
{
    if (m_window.Context().settings.oneLine == 2) {
        if (m_messageView)
            m_messageView->setFocus();
        return;
    }
    QListView *list = m_window.Children().messageList;
    if (!list || list->model()->rowCount() == 0)
        return;
    if (rememberedMessageRow == -1)
        rememberedMessageRow = list->model()->rowCount() - 1;
    SelectRow(list, rememberedMessageRow);
    list->setFocus();
}

void ConversationLists::StepMessage(int delta)
{
    Screens &screens = m_window.ScreenMachine();
    if (screens.currentConversation == -1 || screens.selectedMessage == -1)
        return;
    int count = 0;
    {
        ModelLock guard(m_model.lock);
        if (!m_model.conversations.Valid(screens.currentConversation))
            return;
        count = m_model.conversations.At(screens.currentConversation).messages.Count();
    }
    const int next = screens.selectedMessage + delta;
    if (next < 0 || next >= count)
        return;
    screens.selectedMessage = next;
    SelectMessageRow(next);
    m_window.update();
    m_window.repaint();
}

void ConversationLists::SelectMessageRow(int row)
{
    QListView *list = m_window.Children().messageList;
    if (list && row < list->model()->rowCount())
        SelectRow(list, row);
    if (m_messageView)
        m_messageView->SetSelectedMessage(row);
}

void ConversationLists::ShowPreviousMessage() { StepMessage(-1); }
void ConversationLists::ShowNextMessage() { StepMessage(+1); }

int ConversationLists::SelectConversationRow(int contactId, int numberIndex)
{
    QListView *list = m_window.Children().conversationList;
    if (!list)
        return -1;
    const QAbstractItemModel *rows = list->model();
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QModelIndex index = rows->index(row, 0);
        if (index.data(Qt::UserRole).toInt() == contactId && index.data(Qt::UserRole + 1).toInt() == numberIndex) {
            SelectRow(list, row);
            return row;
        }
    }
    return -1;
}

bool ConversationLists::IsSameConversationRow() const
{
    const Screens &screens = m_window.ScreenMachine();
    QListView *list = m_window.Children().conversationList;
    if (!list || screens.currentConversation < 0 || screens.currentConversation >= list->model()->rowCount())
        return false;
    const QModelIndex index = list->model()->index(screens.currentConversation, 0);
    return index.data(Qt::UserRole).toInt() == screens.keptItemData &&
           index.data(Qt::UserRole + 1).toInt() == screens.keptImageIndex;
}

}  // namespace zv
