#include "shell/screens.h"

#include "contacts/addresstext.h"
#include "model/modeltables.h"
#include "platform/ui/messagebox.h"
#include "resources/stringtable.h"
#include "settings/settingsstore.h"
#include "shell/composebox.h"
#include "shell/mainwindow.h"

#include <QListView>

namespace zv {
namespace {

// The selected row of a list, or -1.
int SelectionMark(QListView *list)
{
    if (!list || !list->selectionModel())
        return -1;
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        return rows.first().row();
    return list->currentIndex().isValid() ? list->currentIndex().row() : -1;
}

void ReadRowData(QListView *list, int row, int *itemData, int *imageIndex)
{
    if (!list || !list->model())
        return;
    const QModelIndex index = list->model()->index(row, 0);
    *itemData = index.data(Qt::UserRole).toInt();
    *imageIndex = index.data(Qt::UserRole + 1).toInt();
}

void Hide(QWidget *w)
{
    if (w)
        w->hide();
}

}  // namespace

int Screens::CounterLimit(int length, int previousLimit)
{
    for (int limit : {160, 320, 480, 640}) {
        if (length <= limit)
            return limit;
    }
    return previousLimit;
}

QString Screens::ConversationTitleName(const QString &name, const QString &number)
{
    if (number.contains(name)) {
        QString title = number;
        title.remove(QLatin1Char('"'));
        return title;
    }
    return name + QLatin1Char(' ') + number;
}

void Screens::ShowMainScreen()
{
    ChildWindows &c = m_window.Children();
    m_state = ScreenState::Main;
    for (QWidget *w : {static_cast<QWidget *>(c.mailChooserList), static_cast<QWidget *>(c.messageList),
                       c.messageView, static_cast<QWidget *>(c.replyBox),
                       static_cast<QWidget *>(c.newMessageBox)})
        Hide(w);
    m_window.ShowSoftKeyBar(100);
    m_window.SetTitle(LoadResourceString(1));
    if (c.conversationList) {
        c.conversationList->setGeometry(QRect(QPoint(0, 0), m_window.ClientSize()));
        c.conversationList->show();
        c.conversationList->setFocus();
    }
    m_window.ClientArea()->update();
}

void Screens::OpenSelectedConversation()
{
    QListView *list = m_window.Children().conversationList;
    const int row = SelectionMark(list);
    if (row < 0)
        return;
    currentConversation = row;
    ReadRowData(list, row, &keptItemData, &keptImageIndex);
    ShowConversation(-1, true);
}

void Screens::ShowConversation(int messageIndex, bool reload)
{
    if (currentConversation == -1)
        return;
    ChildWindows &c = m_window.Children();
    const Settings &settings = m_window.Context().settings;
    m_state = ScreenState::ConversationView;
    Hide(c.conversationList);
    Hide(c.mailChooserList);
    Hide(c.newMessageBox);
    {
        ModelTables &model = m_window.Context().model;
        ModelLock lock(model.lock);
        if (currentConversation >= 0 && currentConversation < model.conversations.Count()) {
            const Conversation &conversation = model.conversations.At(currentConversation);
            conversationTitleName = ConversationTitleName(conversation.name, conversation.number);
        }
    }
    UpdateConversationTitle();
    m_window.ShowSoftKeyBar(104);
    const QSize client = m_window.ClientSize();
    const QRect listArea(0, 0, client.width(), client.height() - m_window.Metrics().replyAreaHeight);
    if (c.messageList)
        c.messageList->setGeometry(listArea);
    if (c.messageView)
        c.messageView->setGeometry(listArea);
    if (reload && m_window.Hooks().fillMessages)
        m_window.Hooks().fillMessages(currentConversation, messageIndex);
    if (c.replyBox) {
        if (m_window.Hooks().resetComposeBox)
            m_window.Hooks().resetComposeBox(*c.replyBox);
        PutForwardText(*c.replyBox, true);
    }
    QWidget *messages = settings.oneLine == 2 ? c.messageView : static_cast<QWidget *>(c.messageList);
    Hide(settings.oneLine == 2 ? static_cast<QWidget *>(c.messageList) : c.messageView);
    if (messages)
        messages->show();
    if (c.replyBox)
        c.replyBox->show();
    m_window.ClientArea()->update();
    if (messages)
        messages->setFocus();
}

void Screens::OpenSelectedMessage()
{
    if (m_window.Context().settings.oneLine != 2) {
        const int row = SelectionMark(m_window.Children().messageList);
        if (row >= 0)
            selectedMessage = row;
    }
    ShowMessageView();
}

void Screens::ShowMessageView()
{
    if (currentConversation == -1 || selectedMessage == -1)
        return;
    ChildWindows &c = m_window.Children();
    m_state = ScreenState::MessageView;
    newMessageArrived = false;
    for (QWidget *w : {static_cast<QWidget *>(c.conversationList), c.messageView,
                       static_cast<QWidget *>(c.messageList), static_cast<QWidget *>(c.replyBox),
                       static_cast<QWidget *>(c.newMessageBox)})
        Hide(w);
    m_window.SetTitle(LoadResourceString(57).left(64));
    m_window.ShowSoftKeyBar(106);
    m_window.ClientArea()->update();
    m_window.setFocus();  // keys now reach the window itself (Left, Right, Enter)
}

void Screens::BackToConversation()
{
    // Filled again at the message the single-message view stepped to, so that it comes
    // back selected and scrolled into view, with any message that arrived meanwhile.
    ShowConversation(selectedMessage, true);
}

void Screens::ShowMailChooser()
{
    ChildWindows &c = m_window.Children();
    m_state = ScreenState::MailChooser;
    for (QWidget *w : {c.messageView, static_cast<QWidget *>(c.messageList),
                       static_cast<QWidget *>(c.replyBox), static_cast<QWidget *>(c.conversationList)})
        Hide(w);
    m_window.ShowSoftKeyBar(101);
    m_window.SetTitle(LoadResourceString(1));
    if (c.mailChooserList) {
        c.mailChooserList->setGeometry(QRect(QPoint(0, 0), m_window.ClientSize()));
        c.mailChooserList->show();
        c.mailChooserList->setFocus();
    }
}

bool Screens::ChooseMailProgram()
{
    const int row = SelectionMark(m_window.Children().mailChooserList);
    if (row == -1)
        return false;
    if (row == 0) {
        ShowMainScreen();
        return true;
    }
    if (m_window.Hooks().startSystemMessaging)
        m_window.Hooks().startSystemMessaging();
    return false;
}

void Screens::ShowNewMessage()
{
    ChildWindows &c = m_window.Children();
    m_state = ScreenState::NewMessage;
    for (QWidget *w : {static_cast<QWidget *>(c.conversationList), static_cast<QWidget *>(c.mailChooserList),
                       c.messageView, static_cast<QWidget *>(c.messageList),
                       static_cast<QWidget *>(c.replyBox)})
        Hide(w);
    m_window.ShowSoftKeyBar(107);
    if (c.newMessageBox) {
        if (m_window.Hooks().resetComposeBox)
            m_window.Hooks().resetComposeBox(*c.newMessageBox);
        PutForwardText(*c.newMessageBox, false);
    }
    newMessageLength = c.newMessageBox ? int(c.newMessageBox->toPlainText().size()) : 0;
    UpdateNewMessageTitle();
    if (c.newMessageBox)
        c.newMessageBox->show();
    m_window.ClientArea()->update();
    if (c.newMessageBox)
        c.newMessageBox->setFocus();
}

void Screens::PutForwardText(ComposeBox &box, bool reply)
{
    if (forwardText.isEmpty())
        return;
    box.setPlainText(forwardText);
    const int length = int(box.toPlainText().size());
    if (reply) {
        replyLength = length;
        UpdateConversationTitle();
    } else {
        newMessageLength = length;
        UpdateNewMessageTitle();
    }
    forwardText.clear();
}

void Screens::OnLoadComplete(bool sentItemsMissing)
{
    ShellContext &context = m_window.Context();
    if (context.settings.initRun == 1) {
        context.settings.initRun = 0;
        context.store.SaveSettings(context.settings);
        bool anyConversation = false;
        {
            ModelLock lock(context.model.lock);
            anyConversation = context.model.conversations.Count() > 0;
        }
        if (sentItemsMissing && anyConversation)
            context.boxes.Show(&m_window, LoadResourceString(63).left(255), QStringLiteral("Zorvane Text"),
                               MB_ICONEXCLAMATION);
    }
    if (context.request.mailList)
        ShowMailChooser();
    else if (!context.request.recipientText.isEmpty())
        OpenRecipientRequest();
    else
        ShowMainScreen();
}

void Screens::OpenRecipientRequest()
{
    ShellContext &context = m_window.Context();
    QString text = UnquoteText(context.request.recipientText);
    text.remove(QLatin1Char('\\'));
    const QString address = AddressPart(text);
    // A text without a quoted name names nobody: NamePart would answer the whole text
    // (the number itself), which fits no contact and would drop a plain number request.
    const QString name = text.count(QLatin1Char('"')) >= 2 ? NamePart(text) : QString();
    // An empty address names nobody: every conversation number "contains" it, so it
    // would open whichever conversation comes first. It fits nothing.
    if (address.trimmed().isEmpty()) {
        ShowMainScreen();
        return;
    }

    int matched = -1;
    if (m_window.Hooks().matchesConversation) {
        ModelLock lock(context.model.lock);
        for (int i = 0; i < context.model.conversations.Count(); ++i) {
            if (m_window.Hooks().matchesConversation(context.model.conversations.At(i), address)) {
                matched = i;
                break;
            }
        }
    }
    QListView *list = m_window.Children().conversationList;
    if (matched >= 0 && list && list->model() && matched < list->model()->rowCount()) {
        const QModelIndex index = list->model()->index(matched, 0);
        list->setCurrentIndex(index);
        list->scrollTo(index);
        const int row = SelectionMark(list);
        if (row >= 0) {
            currentConversation = row;
            ReadRowData(list, row, &keptItemData, &keptImageIndex);
            ShowConversation(-1, true);
        }
        return;
    }
    if (matched >= 0)
        return;
    if (!name.isEmpty()) {
        int contactId = -1;
        int field = -1;
        if (m_window.Hooks().findContact && m_window.Hooks().findContact(name, address, &contactId, &field) &&
            field != -1) {
            recipient = NewMessageRecipient{contactId, field, QString()};
            ShowNewMessage();
            return;
        }
        ShowMainScreen();
        return;
    }
    if (!address.isEmpty()) {
        recipient = NewMessageRecipient{-1, -1, address};
        ShowNewMessage();
        return;
    }
    ShowMainScreen();
}

void Screens::UpdateConversationTitle()
{
    replyLimit = CounterLimit(replyLength, replyLimit);
    if (conversationTitleName.isEmpty() && replyLength == 0)
        return;
    if (replyLength == 0) {
        m_window.SetTitle(conversationTitleName);
        return;
    }
    m_window.SetTitle(QStringLiteral("%1 [%2/%3]").arg(conversationTitleName).arg(replyLength).arg(replyLimit));
}

void Screens::UpdateNewMessageTitle()
{
    const QString title = LoadResourceString(56).left(64);
    if (title.isEmpty())
        return;
    newMessageLimit = CounterLimit(newMessageLength, newMessageLimit);
    if (newMessageLength == 0) {
        m_window.SetTitle(title);
        return;
    }
    m_window.SetTitle(QStringLiteral("%1 [%2/%3]").arg(title).arg(newMessageLength).arg(newMessageLimit));
}

}  // namespace zv
