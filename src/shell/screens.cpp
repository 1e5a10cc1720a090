/*
 * Drives the program's screens as a state machine in m_state. The screens are the main list, the
 * conversation, the single message, the mail chooser and the new message. Each Show function hides
 * the other child windows, sets the soft-key bar and title, places and shows its own window and
 * focuses it. Launch requests wait in the program's LaunchRequest until loading ends, then
 * OnLoadComplete or OpenRecipientRequest turn them into a screen. Text waiting to be placed, a
 * forwarded body or a request body, goes into whichever compose box the new screen shows. The
 * reply and new-message lengths drive title counters whose limit grows in steps of 160.
 */
#include "shell/screens.h"

#include "compose/composebox.h"
#include "compose/composedraft.h"
#include "contacts/addresstext.h"
#include "contacts/contactmatching.h"
#include "model/conversationgrouper.h"
#include "model/modeltables.h"
#include "platform/ui/messagebox.h"
#include "resources/menuresources.h"
#include "resources/stringtable.h"
#include "settings/settingsstore.h"
#include "shell/listrows.h"
#include "shell/mainwindow.h"
#include "shell/commandline.h"
#include "shell/programsubsystems.h"

#include <QListView>
#include <QTimer>
#include <utility>

namespace zv {
namespace {

void Hide(QWidget *w)
{
    if (w)
        w->hide();
}

}  // namespace

// Picks the smallest of 160, 320, 480 and 640 that holds the length; above 640 the previous limit
// stays. For example, 170 gives 320, and 700 after 640 stays 640, shown as 700/640.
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
    // QString::contains is true for an empty name, so an empty name gives the number alone. For
    // example, name 555 with number "555" gives 555, while Ann with 555 gives "Ann 555".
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
    // Every other child window is hidden; Hide skips the null ones.
    for (QWidget *w : {static_cast<QWidget *>(c.mailChooserList), static_cast<QWidget *>(c.messageList),
                       c.messageView, static_cast<QWidget *>(c.replyBox),
                       static_cast<QWidget *>(c.newMessageBox)})
        Hide(w);
    m_window.ShowSoftKeyBar(MENU_MAIN);
    m_window.SetTitle(LoadResourceString(IDS_APP_TITLE));
    if (c.conversationList) {
        // On this screen the conversation list fills the whole client area.
        c.conversationList->setGeometry(QRect(QPoint(0, 0), m_window.ClientSize()));
        c.conversationList->show();
        c.conversationList->setFocus();
    }
    m_window.ClientArea()->update();
}

int Screens::CurrentConversation() const { return m_program.Model().CurrentConversation(); }

void Screens::OpenSelectedConversation()
{
    const int row = SelectionMark(m_window.Children().conversationList);
    if (row >= 0)
        OpenConversation(row);
}

void Screens::OpenConversation(int row)
{
    const QListView *list = m_window.Children().conversationList;
    // The row's item data and image index are kept before the view is filled from scratch with -1
    // as the message index.
    m_program.Model().SetCurrentConversation(row);
    if (list) {
        m_keptItemData = RowItemData(*list, row);
        m_keptImageIndex = RowImageIndex(*list, row);
    }
    ShowConversation(-1, true);
}

void Screens::ShowConversation(int messageIndex, bool reload)
{
    // Without a current conversation nothing changes, not even the state.
    if (CurrentConversation() == -1)
        return;
    ChildWindows &c = m_window.Children();
    const Settings &settings = m_program.CurrentSettings();
    m_state = ScreenState::ConversationView;
    Hide(c.conversationList);
    Hide(c.mailChooserList);
    Hide(c.newMessageBox);
    {
        ModelTables &model = m_program.Model();
        ModelLock lock(model.lock);
        const int current = model.CurrentConversation();
        // The title name is refreshed only for a valid index; otherwise the previous name stays.
        if (model.conversations.Valid(current)) {
            const Conversation &conversation = model.conversations.At(current);
            m_conversationTitleName = ConversationTitleName(conversation.name, conversation.number);
        }
    }
    UpdateConversationTitle();
    m_window.ShowSoftKeyBar(MENU_CONVERSATION);
    const QSize client = m_window.ClientSize();
    // The message list and the chat view share the area above the reply box, whose height comes
    // from the metrics.
    const QRect listArea(0, 0, client.width(), client.height() - m_window.Metrics().replyAreaHeight);
    if (c.messageList)
        c.messageList->setGeometry(listArea);
    if (c.messageView)
        c.messageView->setGeometry(listArea);
    // With reload false the list keeps what it holds.
    if (reload)
        m_window.Lists().FillMessageList(messageIndex);
    if (c.replyBox) {
        // The reply box is reset each time this screen shows. Any forwarded text then replaces its
        // content, which also updates the title counter.
        ResetComposeBox(*c.replyBox, settings);
        PutForwardText(*c.replyBox, true);
    }
    // The variable one-line setting shows the chat view, and any other setting shows the message
    // list; the other one is hidden.
    const bool chat = settings.oneLine == ONELINE_VARIABLE;
    QWidget *messages = chat ? c.messageView : static_cast<QWidget *>(c.messageList);
    Hide(chat ? static_cast<QWidget *>(c.messageList) : c.messageView);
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
    // In the list form the selection mark picks the message. With no selection, or in the chat
    // form, the kept m_selectedMessage is shown.
    if (m_program.CurrentSettings().oneLine != ONELINE_VARIABLE) {
        const int row = SelectionMark(m_window.Children().messageList);
        if (row >= 0)
            m_selectedMessage = row;
    }
    ShowMessageView();
}

void Screens::ShowMessageView()
{
    // Both a current conversation and a selected message are needed; -1 in either leaves the
    // screen as it was.
    if (CurrentConversation() == -1 || m_selectedMessage == -1)
        return;
    ChildWindows &c = m_window.Children();
    m_state = ScreenState::MessageView;
    m_newMessageArrived = false;
    for (QWidget *w : {static_cast<QWidget *>(c.conversationList), c.messageView,
                       static_cast<QWidget *>(c.messageList), static_cast<QWidget *>(c.replyBox),
                       static_cast<QWidget *>(c.newMessageBox)})
        Hide(w);
    m_window.SetTitle(LoadResourceString(IDS_MESSAGE).left(64));
    m_window.ShowSoftKeyBar(MENU_MESSAGE_VIEW);
    m_window.ClientArea()->update();
    m_window.setFocus();  // keys now reach the window itself (Left, Right, Enter)
}

void Screens::BackToConversation()
{
    // Filled again at the message the single-message view stepped to, so that it comes
    // back selected and scrolled into view, with any message that arrived meanwhile.
    ShowConversation(m_selectedMessage, true);
}

void Screens::ShowMailChooser()
{
    ChildWindows &c = m_window.Children();
    m_state = ScreenState::MailChooser;
    // The new message box goes too: a Messaging-key request can come while it is shown.
    for (QWidget *w : {c.messageView, static_cast<QWidget *>(c.messageList), static_cast<QWidget *>(c.replyBox),
                       static_cast<QWidget *>(c.conversationList), static_cast<QWidget *>(c.newMessageBox)})
        Hide(w);
    m_window.ShowSoftKeyBar(MENU_DONE_CANCEL);
    m_window.SetTitle(LoadResourceString(IDS_APP_TITLE));
    if (c.mailChooserList) {
        c.mailChooserList->setGeometry(QRect(QPoint(0, 0), m_window.ClientSize()));
        c.mailChooserList->show();
        c.mailChooserList->setFocus();
    }
}

bool Screens::ChooseMailProgram()
{
    m_program.Request().mailList = false;  // answered: loading's end does not ask again
    const int row = SelectionMark(m_window.Children().mailChooserList);
    // No selection returns false. Row 0 goes to the main screen and returns true, and any other
    // row starts the system messaging and returns false.
    if (row == -1)
        return false;
    if (row == 0) {
        ShowMainScreen();
        return true;
    }
    m_window.StartSystemMessaging();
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
    m_window.ShowSoftKeyBar(MENU_NEW_MESSAGE);
    if (c.newMessageBox) {
        ResetComposeBox(*c.newMessageBox, m_program.CurrentSettings());
        PutForwardText(*c.newMessageBox, false);
    }
    // The length is read after the reset and the forward, so the counter counts whatever the box
    // now holds.
    m_newMessageLength = c.newMessageBox ? int(c.newMessageBox->toPlainText().size()) : 0;
    UpdateNewMessageTitle();
    if (c.newMessageBox)
        c.newMessageBox->show();
    m_window.ClientArea()->update();
    if (c.newMessageBox)
        c.newMessageBox->setFocus();
}

void Screens::PutForwardText(ComposeBox &box, bool reply)
{
    // Forwarded text is used once: it is cleared after going into the first box shown, whether
    // that is the reply box or the new message box.
    if (m_forwardText.isEmpty())
        return;
    // The text replaces the box's content rather than adding to it.
    box.setPlainText(m_forwardText);
    const int length = int(box.toPlainText().size());
    if (reply) {
        m_replyLength = length;
        UpdateConversationTitle();
    } else {
        m_newMessageLength = length;
        UpdateNewMessageTitle();
    }
    m_forwardText.clear();
}

void Screens::OnLoadComplete(bool sentItemsMissing)
{
    Settings &settings = m_program.CurrentSettings();
    const LaunchRequest &request = m_program.Request();
    m_loadCompleted = true;
    // initRun is cleared and saved at once, so this block runs on the first completed load only.
    if (settings.initRun == 1) {
        settings.initRun = 0;
        m_program.SettingsStorage().SaveFirstRunSettings(settings);
        bool anyConversation = false;
        {
            ModelTables &model = m_program.Model();
            ModelLock lock(model.lock);
            anyConversation = model.conversations.Count() > 0;
        }
        // The sent-items warning shows only when at least one conversation was loaded.
        if (sentItemsMissing && anyConversation)
            m_program.Boxes().Show(&m_window, LoadResourceString(IDS_NO_SENT_ITEMS).left(255), LoadResourceString(IDS_APP_TITLE),
                                   MB_ICONEXCLAMATION);
    }
    // A mail chooser request comes first, then a write request, then leaving the loading screen.
    if (request.mailList)
        ShowMailChooser();
    else if (request.AsksToWrite())
        OpenRecipientRequest();
    else if (m_state == ScreenState::Loading)
        ShowMainScreen();
    // Otherwise a screen entered while loading (a new message a link opened, "New") stays
    // with what is typed in it.
}

void Screens::MailChooserRequested()
{
    // Before loading ends, the request is stored so that OnLoadComplete shows the chooser again
    // instead of the main screen.
    if (!m_loadCompleted)
        m_program.Request() = LaunchRequest{true, QString(), QString()};
    ShowMailChooser();
}

void Screens::WriteRequested(const QString &recipientText, const QString &body)
{
    // The request replaces any earlier one. OpenRecipientRequest and PutRequestBody read it from
    // there.
    m_program.Request() = LaunchRequest{false, recipientText, body};
    OpenRecipientRequest();
}

void Screens::OpenRecipientRequest()
{
    // What the user is typing stays: it goes into the box the request opens.
    const ComposeDraft draft = ShownDraft();
    // A recipient text of only spaces counts as none.
    if (m_program.Request().recipientText.trimmed().isEmpty() && !m_program.Request().body.isEmpty()) {
        // A text without a recipient (a share button's link): a new message holding it,
        // and the user chooses whom it goes to, as after "New".
        m_recipient = NewMessageRecipient();
        ShowNewMessage();
        PutRequestBody(draft);
        // Posted to the event loop so the new message screen is shown before the chooser opens. It
        // is skipped if by then the screen changed or a recipient was set.
        QTimer::singleShot(0, &m_window, [this] {
            if (m_state == ScreenState::NewMessage && m_recipient.contactId == -1 && m_recipient.typedNumber.isEmpty())
                m_window.Recipients().ChooseRecipientKeepingText();
        });
        return;
    }
    QString text = UnquoteText(m_program.Request().recipientText);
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
    {
        ModelTables &model = m_program.Model();
        ModelLock lock(model.lock);
        // The first conversation in model order that matches the address wins.
        for (int i = 0; i < model.conversations.Count(); ++i) {
            if (ConversationGrouper::MatchesConversation(model.conversations.At(i), address)) {
                matched = i;
                break;
            }
        }
    }
    QListView *list = m_window.Children().conversationList;
    // The model index is used as the list row, so a match opens only when that row exists in the
    // list.
    if (matched >= 0 && list && list->model() && matched < list->model()->rowCount()) {
        const QModelIndex index = list->model()->index(matched, 0);
        list->setCurrentIndex(index);
        list->scrollTo(index);
        const int row = SelectionMark(list);
        if (row >= 0)
            OpenConversation(row);
        // The body is put after OpenConversation, so it lands in the freshly reset reply box in
        // front of the kept draft.
        PutRequestBody(draft);
        return;
    }
    // A match without a list row ends the request with no screen change.
    if (matched >= 0)
        return;
    if (!name.isEmpty()) {
        const ContactMatch match =
            FindContactForAddress(m_program.Contacts(), m_program.ContactsApplication(), name, address);
        // Both a contact and one of its number fields must fit; otherwise the main screen shows
        // rather than a guessed recipient.
        if (match.index >= 0 && match.numberField != -1) {
            m_recipient = NewMessageRecipient{int32_t(match.id), match.numberField, QString()};
            ShowNewMessage();
            PutRequestBody(draft);
            return;
        }
        ShowMainScreen();
        return;
    }
    if (!address.isEmpty()) {
        // A plain address becomes a typed number, with no contact and no field.
        m_recipient = NewMessageRecipient{-1, -1, address};
        ShowNewMessage();
        PutRequestBody(draft);
        return;
    }
    ShowMainScreen();
}

ComposeBox *Screens::ShownComposeBox() const
{
    // Only the conversation and new-message screens have a compose box. Others give null, so
    // ShownDraft returns an empty draft.
    if (m_state == ScreenState::ConversationView)
        return m_window.Children().replyBox;
    if (m_state == ScreenState::NewMessage)
        return m_window.Children().newMessageBox;
    return nullptr;
}

ComposeDraft Screens::ShownDraft() const
{
    const ComposeBox *box = ShownComposeBox();
    return box ? ComposeDraft::Of(*box) : ComposeDraft();
}

void Screens::PutRequestBody(const ComposeDraft &draft)
{
    // The body is taken out of the request so it is put only once. With no box on show it is
    // dropped.
    const QString body = std::exchange(m_program.Request().body, QString());
    // In front of what the box holds: what was typed, or what it was reset to (the
    // signature, with the caret after the body).
    if (ComposeBox *box = ShownComposeBox())
        draft.PutInto(*box, body);
}

void Screens::ReplyTextChanged(int length)
{
    // The length is always kept, but the title changes only on the conversation screen;
    // ShowConversation shows the count later.
    m_replyLength = length;
    if (m_state == ScreenState::ConversationView)
        UpdateConversationTitle();
}

void Screens::NewMessageTextChanged(int length)
{
    m_newMessageLength = length;
    if (m_state == ScreenState::NewMessage)
        UpdateNewMessageTitle();
}

void Screens::UpdateConversationTitle()
{
    // The limit is recomputed before the early return so it follows the length. No name and no
    // text leaves the title as it was. For example, 170 characters to Ann 555 gives "Ann 555
    // [170/320]".
    m_replyLimit = CounterLimit(m_replyLength, m_replyLimit);
    if (m_conversationTitleName.isEmpty() && m_replyLength == 0)
        return;
    if (m_replyLength == 0) {
        m_window.SetTitle(m_conversationTitleName);
        return;
    }
    m_window.SetTitle(
        QStringLiteral("%1 [%2/%3]").arg(m_conversationTitleName).arg(m_replyLength).arg(m_replyLimit));
}

void Screens::UpdateNewMessageTitle()
{
    const QString title = LoadResourceString(IDS_NEW_MESSAGE).left(64);
    // An empty resource string leaves both the title and the limit unchanged.
    if (title.isEmpty())
        return;
    m_newMessageLimit = CounterLimit(m_newMessageLength, m_newMessageLimit);
    if (m_newMessageLength == 0) {
        m_window.SetTitle(title);
        return;
    }
    m_window.SetTitle(QStringLiteral("%1 [%2/%3]").arg(title).arg(m_newMessageLength).arg(m_newMessageLimit));
}

}  // namespace zv
