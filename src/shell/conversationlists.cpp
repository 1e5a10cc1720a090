#include "shell/conversationlists.h"

#include "compose/composebox.h"
#include "model/modeltables.h"
#include "render/conversationrowdelegate.h"
#include "render/conversationrows.h"
#include "render/zvmsglist.h"
#include "settings/settings.h"
#include "shell/listrows.h"
#include "shell/mainwindow.h"
#include "shell/programsubsystems.h"
#include "shell/snapshotstart.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QStandardItemModel>
#include <utility>

namespace zv {

ConversationLists::ConversationLists(MainWindow &window, ProgramSubsystems &program)
    : m_window(window)
    , m_program(program)
{
}

void ConversationLists::InstallRowPainters()
{
    using Kind = ConversationRowDelegate::ListKind;
    const ChildWindows &children = m_window.Children();
    const std::pair<QListView *, Kind> lists[] = {{children.conversationList, Kind::Conversations},
                                                  {children.messageList, Kind::Messages}};
    for (const auto &[list, kind] : lists) {
        if (!list)
            continue;
        list->setItemDelegate(new ConversationRowDelegate(kind, m_program.Model(), m_program.Drawing(), list));
        list->setUniformItemSizes(true);
    }
}

ZVMsgList *ConversationLists::MessageView() const
{
    return qobject_cast<ZVMsgList *>(m_window.Children().messageView);
}

bool ConversationLists::ShowsChat() const { return m_program.CurrentSettings().oneLine == ONELINE_VARIABLE; }

void ConversationLists::FillConversationList()
{
    // List copy: the stored list stands in until the load completes, which fills it.
    if (m_program.ListCopy().FillsHeldBack())
        return;
    QListView *list = m_window.Children().conversationList;
    QStandardItemModel *rows = RowsOf(list);
    if (!rows)
        return;
    m_program.ListCopy().ListChanged();  // list copy
    list->setUpdatesEnabled(false);
    rows->clear();
    {
        ModelTables &model = m_program.Model();
        ModelLock guard(model.lock);
        const ConversationTable &table = model.conversations;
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
    Screens &screens = m_window.ScreenMachine();
    ModelTables &model = m_program.Model();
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
        const int selected = row == -1 ? count - 1 : row;
        screens.SelectMessage(selected);
        view->SetSelectedMessage(selected);
        if (selected == count - 1)
            view->ScrollToLastItem();
        else
            view->ScrollToItem(selected);
        m_window.ReadMark().Start();
        return;
    }
    QListView *list = m_window.Children().messageList;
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
    for (int i = 0; i < count; ++i)
        AppendRow(*rows, i, 0);
    const int select = row == -1 ? count - 1 : row;
    if (select < count)
        SelectRow(*list, select);
    list->setUpdatesEnabled(true);
    m_window.ReadMark().Start();
}

void ConversationLists::FocusReplyBox()
{
    QListView *list = m_window.Children().messageList;
    if (!ShowsChat() && list && list->selectionModel()) {
        m_rememberedMessageRow = SelectedRow(list);
        list->selectionModel()->clear();
    }
    if (ComposeBox *box = m_window.Children().replyBox)
        box->setFocus();
}

void ConversationLists::FocusMessageList()
{
    if (ShowsChat()) {
        if (ZVMsgList *view = MessageView())
            view->setFocus();
        return;
    }
    QListView *list = m_window.Children().messageList;
    if (!list || list->model()->rowCount() == 0)
        return;
    if (m_rememberedMessageRow == -1)
        m_rememberedMessageRow = list->model()->rowCount() - 1;
    SelectRow(*list, m_rememberedMessageRow);
    list->setFocus();
}

void ConversationLists::StepMessage(int delta)
{
    const int selected = m_window.ScreenMachine().SelectedMessage();
    if (selected != -1)
        ShowMessage(selected + delta);
}

void ConversationLists::ShowMessage(int index)
{
    ModelTables &model = m_program.Model();
    int count = 0;
    {
        ModelLock guard(model.lock);
        const int current = model.CurrentConversation();
        if (current == -1 || !model.conversations.Valid(current))
            return;
        count = model.conversations.At(current).messages.Count();
    }
    if (index < 0 || index >= count)
        return;
    m_window.ScreenMachine().SelectMessage(index);
    SelectMessageRow(index);
    m_window.update();
    m_window.repaint();
}

void ConversationLists::SelectMessageRow(int row)
{
    QListView *list = m_window.Children().messageList;
    if (list && row < list->model()->rowCount())
        SelectRow(*list, row);
    if (ZVMsgList *view = MessageView())
        view->SetSelectedMessage(row);
}

void ConversationLists::ShowPreviousMessage() { StepMessage(-1); }
void ConversationLists::ShowNextMessage() { StepMessage(+1); }

int ConversationLists::SelectConversationRow(int contactId, int numberIndex)
{
    QListView *list = m_window.Children().conversationList;
    if (!list)
        return -1;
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
    const Screens &screens = m_window.ScreenMachine();
    QListView *list = m_window.Children().conversationList;
    const int current = screens.CurrentConversation();
    if (!list || current < 0 || current >= list->model()->rowCount())
        return false;
    return RowItemData(*list, current) == screens.KeptItemData() &&
           RowImageIndex(*list, current) == screens.KeptImageIndex();
}

}  // namespace zv
