#include "shell/mainwindow.h"

#include "compose/composebox.h"
#include "compose/composedraft.h"
#include "compose/messagecomposer.h"
#include "compose/quicktextcommands.h"
#include "contacts/associateditemsdialog.h"
#include "contacts/selectcontactdialog.h"
#include "contacts/selectnumberdialog.h"
#include "platform/core/screenclass.h"
#include "platform/ui/messagebox.h"
#include "render/colorshade.h"
#include "render/listfilter.h"
#include "render/screenpainters.h"
#include "render/softkeybar.h"
#include "render/zvmsglist.h"
#include "resources/bitmaps.h"
#include "resources/menuresources.h"
#include "resources/stringtable.h"
#include "settings/settingsstore.h"
#include "shell/aboutbox.h"
#include "shell/listrows.h"
#include "shell/programsubsystems.h"
#include "shell/snapshotstart.h"
#include "store/storesession.h"

#include <utility>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <optional>

namespace zv {
namespace {

bool IsDescendantOf(const QWidget *widget, const QWidget *ancestor)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w == ancestor)
            return true;
    }
    return false;
}

// Eats key presses while installed (DrainKeyMessages).
class KeyEater : public QObject {
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        return t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride;
    }
};

}  // namespace

MainWindow::MainWindow(ProgramSubsystems &program, QSize screen, QWidget *parent)
    : QWidget(parent),
      m_program(program),
      m_metrics(LayoutMetrics::ForScreen(screen)),
      m_screen(screen),
      m_screens(*this, program),
      m_lists(*this, program),
      m_edits(*this, program),
      m_options(*this, program),
      m_systemRows(program.Integration())
{
    m_options.SetSystemRowActions(m_systemRows);
    setObjectName(QStringLiteral("ZorvexClass"));
    setFixedSize(screen);
    // The window takes the focus when the program gives it (the single message), never
    // from a click: a click on a soft-key label or the title strip would otherwise pull
    // the focus off the screen's list, and the next arrow key would open a row.
    setFocusPolicy(Qt::TabFocus);

    m_title = new QLabel(this);
    m_title->setFixedHeight(m_metrics.titleStripHeight);
    m_title->setFont(DescribeFont(m_metrics.titleStripFontHeight, true, false));
    m_title->setContentsMargins(4, 0, 4, 0);
    m_title->setAutoFillBackground(true);
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::Window, QColor(0x1C, 0x3F, 0x6E));
    titlePalette.setColor(QPalette::WindowText, Qt::white);
    m_title->setPalette(titlePalette);

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->installEventFilter(this);

    m_barArea = new QStackedWidget(this);
    m_barArea->setFixedHeight(m_metrics.softKeyBarHeight);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addWidget(m_client, 1);
    layout->addWidget(m_barArea);
    m_client->setFixedSize(ClientSize());

    ShowSoftKeyBar(MENU_MAIN);
    connect(this, &MainWindow::associatedItemsRequested, this, &MainWindow::ShowAssociatedItems);
}

MainWindow::~MainWindow() = default;

QSize MainWindow::ClientSize() const
{
    return QSize(m_screen.width(),
                 std::max(0, m_screen.height() - m_metrics.titleStripHeight - m_metrics.softKeyBarHeight));
}

void MainWindow::CreateChildWindows()
{
    ChildWindowFactory::CreateLists(
        m_children, m_client, m_program.Model(), m_program.Drawing(), m_metrics,
        [this](const QString &text) { m_program.Boxes().Show(this, text, QString(), MB_ICONWARNING); },
        &m_program.Faults());
    for (QWidget *child : {static_cast<QWidget *>(m_children.mailChooserList),
                           static_cast<QWidget *>(m_children.messageList), m_children.messageView,
                           static_cast<QWidget *>(m_children.conversationList)})
        WatchChild(child);
    WatchMessageView();
    m_lists.InstallRowPainters();
    for (QListView *list : {m_children.conversationList, m_children.messageList, m_children.mailChooserList}) {
        if (list)
            ListFilter::Install(*list, ListFilter::Variant::MainList,
                                [this] { return ToQColor(m_program.CurrentSettings().theme.backColor); });
    }
}

void MainWindow::WatchMessageView()
{
    auto *view = qobject_cast<ZVMsgList *>(m_children.messageView);
    if (!view)
        return;
    connect(view, &ZVMsgList::selectedMessageChanged, this, [this](int index) { m_screens.SelectMessage(index); });
    connect(view, &ZVMsgList::openMessageRequested, this, [this, view] {
        m_screens.SelectMessage(view->SelectedMessage());
        m_screens.ShowMessageView();
    });
    connect(view, &ZVMsgList::replyFocusRequested, this, [this] { m_lists.FocusReplyBox(); });
}

void MainWindow::CreateComposeBoxes()
{
    ChildWindowFactory::CreateComposeBoxes(m_children, m_client, m_program.CurrentSettings());
    WatchChild(m_children.replyBox);
    WatchChild(m_children.newMessageBox);
    ApplyEditColours();
    connect(m_children.replyBox, &QPlainTextEdit::textChanged, this,
            [this] { m_screens.ReplyTextChanged(int(m_children.replyBox->toPlainText().size())); });
    connect(m_children.newMessageBox, &QPlainTextEdit::textChanged, this,
            [this] { m_screens.NewMessageTextChanged(int(m_children.newMessageBox->toPlainText().size())); });
    // Up at the very start of the reply leaves it for the conversation's messages.
    connect(m_children.replyBox, &ComposeBox::upAtStart, this, [this] { m_lists.FocusMessageList(); });
}

void MainWindow::ApplyEditColours()
{
    // A light theme text colour would vanish on the boxes' white background: then the
    // system's text colour stays. The boxes keep their own background.
    const ColorRef text = m_program.CurrentSettings().theme.textColor;
    const bool light = IsLightColor(text);
    for (ComposeBox *box : {m_children.replyBox, m_children.newMessageBox}) {
        if (!box)
            continue;
        QPalette pal = box->palette();
        pal.setColor(QPalette::Text, light ? QApplication::palette().color(QPalette::Text) : ToQColor(text));
        box->setPalette(pal);
    }
    // The owner-drawn lists paint their rows; the area below the last row is the list's
    // own background, which takes the theme's background so a short list (a new,
    // empty device) is not half white in a dark theme.
    for (QListView *list : {m_children.conversationList, m_children.messageList, m_children.mailChooserList}) {
        if (!list)
            continue;
        QPalette pal = list->palette();
        pal.setColor(QPalette::Base, ToQColor(m_program.CurrentSettings().theme.backColor));
        list->setPalette(pal);
    }
}

void MainWindow::WatchChild(QWidget *child)
{
    if (!child)
        return;
    child->installEventFilter(this);
    if (auto *view = qobject_cast<QAbstractScrollArea *>(child))
        view->viewport()->installEventFilter(this);
}

void MainWindow::CreateFonts()
{
    m_fonts = ProgramFonts::Create(m_metrics.titleFontHeight, int(m_program.CurrentSettings().fontHeight));
    for (QListView *list : {m_children.conversationList, m_children.messageList, m_children.mailChooserList}) {
        if (list)
            list->setFont(m_fonts.listFont);
    }
    for (ComposeBox *box : {m_children.replyBox, m_children.newMessageBox}) {
        if (box)
            box->setFont(m_fonts.messageFont);
    }
}

void MainWindow::ShowSoftKeyBar(int menuId)
{
    SoftKeyBar *bar = m_bars.value(menuId);
    if (!bar) {
        const MenuResource *menu = FindMenuResource(menuId);
        if (!menu) {
            m_program.Boxes().Show(this, QStringLiteral("Error: Menu Creation Error."), QString(),
                                   MB_ICONEXCLAMATION);
            return;
        }
        bar = new SoftKeyBar(*menu, m_metrics, m_barArea);
        connect(bar, &SoftKeyBar::Command, this, [this](int id) { OnCommand(id); });
        bar->SetBeforePopup([this](SoftKeyBar &b) { ApplyMenuGreying(b); });
        m_barArea->addWidget(bar);
        m_bars.insert(menuId, bar);
    }
    if (bar == m_currentBar)
        return;
    m_currentBar = bar;
    m_barArea->setCurrentWidget(bar);
}

void MainWindow::SetTitle(const QString &title)
{
    m_title->setText(title);
    setWindowTitle(title);
}

QString MainWindow::Title() const { return m_title->text(); }

void MainWindow::LayoutScreens()
{
    const QSize client = ClientSize();
    const int w = client.width();
    const int h = client.height();
    const int reply = m_metrics.replyAreaHeight;
    const int header = m_metrics.newMessageHeaderHeight;
    auto place = [](QWidget *widget, int x, int y, int width, int height) {
        if (widget)
            widget->setGeometry(x, y, width, std::max(0, height));
    };
    auto scrollToSelection = [](QListView *list) {
        if (list && list->currentIndex().isValid())
            list->scrollTo(list->currentIndex());
    };
    place(m_children.conversationList, 0, 0, w, h);
    scrollToSelection(m_children.conversationList);
    place(m_children.mailChooserList, 0, 0, w, h);
    scrollToSelection(m_children.mailChooserList);
    place(m_children.messageList, 0, 0, w, h - reply);
    scrollToSelection(m_children.messageList);
    place(m_children.messageView, 0, 0, w, h - reply);
    place(m_children.replyBox, 0, h - reply + 4, w, reply - 4);
    place(m_children.newMessageBox, 0, header + 4, w, h - header - 4);
    m_client->update();
}

void MainWindow::FocusCurrentScreen()
{
    QWidget *target = nullptr;
    switch (m_screens.State()) {
    case ScreenState::Main: target = m_children.conversationList; break;
    case ScreenState::MailChooser: target = m_children.mailChooserList; break;
    case ScreenState::ConversationView:
        target = m_program.CurrentSettings().oneLine == ONELINE_VARIABLE
                     ? m_children.messageView
                     : static_cast<QWidget *>(m_children.messageList);
        break;
    default: break;
    }
    if (target)
        target->setFocus();
}

bool MainWindow::OnCommand(int id)
{
    // List copy: while the stored list stands in for the loading model, commands that
    // need the model wait for the load.
    const bool needsModel = id != IDM_EXIT_DONE && id != IDM_CANCEL && id != IDM_ABOUT && id != IDM_MAIN
        && id != IDM_BACK;
    if (needsModel && m_program.ListCopy().Defer([this, id] { OnCommand(id); }))
        return true;
    switch (id) {
    case IDM_EXIT_DONE:
        if (m_screens.State() == ScreenState::MailChooser && m_screens.ChooseMailProgram())
            return true;
        SaveAndClose();
        return true;
    case IDM_CANCEL:
        if (m_screens.State() == ScreenState::NewMessage) {
            m_screens.ShowMainScreen();
        } else {
            m_discardSettingsChanges = true;  // "Cancel" leaves without saving
            close();
        }
        return true;
    case IDM_ABOUT:
        ShowAbout();
        FocusCurrentScreen();
        return true;
    case IDM_MAIN:
        m_screens.ShowMainScreen();
        return true;
    case IDM_BACK:
        m_screens.BackToConversation();
        return true;
    case IDM_VIEW_CONVERSATION:
        m_screens.OpenSelectedConversation();
        return true;
    case IDM_SEND_REPLY:
        SendReply();
        return true;
    case IDM_SEND_NEW:
        SendNewMessage();
        return true;
    case IDM_TYPE_RECIPIENT:
        TypeRecipient();
        return true;
    case IDM_DELETE_MESSAGE:
        m_edits.DeleteSelectedMessage();
        m_program.ListCopy().ListChanged();  // list copy
        return true;
    case IDM_DELETE_CONVERSATION:
        m_edits.DeleteSelectedConversation();
        m_program.ListCopy().ListChanged();  // list copy
        return true;
    case IDM_INSERT_TEXT:
    case IDM_INSERT_EMOTICON:
    {
        // The new message box on the new-message screen, the reply box under a
        // conversation; no other screen shows a box to insert into.
        ComposeBox *box = nullptr;
        if (m_screens.State() == ScreenState::NewMessage) {
            box = m_children.newMessageBox;
            if (box)
                box->setFocus();
        } else if (m_screens.State() == ScreenState::ConversationView) {
            box = m_children.replyBox;
            if (box && focusWidget() != box)
                m_lists.FocusReplyBox();
        }
        if (!box)
            return true;
        if (id == IDM_INSERT_EMOTICON)
            InsertEmoticon(this, m_program.Drawing(), m_program.QuickTexts(), m_program.Boxes(), *box);
        else
            InsertText(this, m_program.Drawing(), m_program.QuickTexts(), m_program.Boxes(), *box);
        return true;
    }
    case IDM_NEW:
        NewMessageWithChoice();
        return true;
    case IDM_SET_RECIPIENT:
        SetRecipient();
        m_client->update();
        return true;
    case IDM_FORWARD_MESSAGE:
        ForwardMessage();
        return true;
    case IDM_OPTIONS:
        m_options.OpenOptions();
        return true;
    default:
        return false;
    }
}

bool MainWindow::SetRecipient()
{
    const RenderContext &drawing = m_program.Drawing();
    int contactId = SelectContactDialog::Run(this, m_program.Contacts(), drawing, m_keyboardLayoutType);
    int fieldType = -1;
    if (contactId != -1)
        fieldType = SelectNumberDialog::Run(this, m_program.ContactsApplication(), m_program.Boxes(), contactId,
                                            drawing);
    if (contactId != -1 && fieldType != -1) {
        QListView *list = m_children.conversationList;
        const int rows = list && list->model() ? list->model()->rowCount() : 0;
        for (int row = 0; row < rows; ++row) {
            if (RowItemData(*list, row) == contactId && RowImageIndex(*list, row) == fieldType) {
                SelectRow(*list, row);
                list->setFocus();
                m_screens.OpenConversation(row);
                return false;
            }
        }
        m_screens.SetRecipient(NewMessageRecipient{contactId, fieldType, QString()});
    }
    if (m_children.newMessageBox)
        m_children.newMessageBox->setFocus();
    return true;
}

void MainWindow::ChooseRecipientKeepingText()
{
    ComposeBox *box = m_children.newMessageBox;
    if (!box || m_screens.State() != ScreenState::NewMessage)
        return;
    const ComposeDraft draft = ComposeDraft::Of(*box);
    if (SetRecipient()) {
        m_client->update();  // the header names the choice
        return;
    }
    // The choice has a conversation, which opened instead: its reply box takes the text.
    if (m_children.replyBox && m_screens.State() == ScreenState::ConversationView) {
        draft.PutInto(*m_children.replyBox, QString());
        m_lists.FocusReplyBox();
    }
}

void MainWindow::NewMessageWithChoice()
{
    m_screens.SetRecipient(NewMessageRecipient());
    if (SetRecipient())
        m_screens.ShowNewMessage();
}

void MainWindow::ForwardMessage()
{
    const ScreenState state = m_screens.State();
    if (state != ScreenState::ConversationView && state != ScreenState::MessageView)
        return;
    const bool listForm = m_program.CurrentSettings().oneLine != ONELINE_VARIABLE;
    const int index = listForm && state == ScreenState::ConversationView
                          ? SelectionMark(m_children.messageList)
                          : m_screens.SelectedMessage();
    QString text;
    {
        ModelTables &model = m_program.Model();
        ModelLock guard(model.lock);
        const Conversation *conversation = model.CurrentConversationRecord();
        // The placeholder row of a conversation without messages names no message.
        if (!conversation || !conversation->messages.Valid(index))
            return;
        text = conversation->messages.At(index).body;
    }
    m_screens.SetForwardText(text);
    m_screens.SetRecipient(NewMessageRecipient());
    // With a conversation already there, it opens and its reply box takes the text.
    if (SetRecipient())
        m_screens.ShowNewMessage();
}

void MainWindow::SendReply()
{
    MessageComposer *composer = m_program.Composer();
    ComposeBox *box = m_children.replyBox;
    if (!composer || !box)
        return;
    std::optional<ReplyTarget> target;
    {
        ModelTables &model = m_program.Model();
        ModelLock guard(model.lock);
        if (const Conversation *c = model.CurrentConversationRecord())
            target = ReplyTarget{c->name, c->number};
    }
    switch (composer->SendReply(*box, target ? &*target : nullptr)) {
    case SendOutcome::Nothing:
        break;
    case SendOutcome::NothingTyped:
        m_lists.FocusReplyBox();
        break;
    default:
        box->setFocus();
        break;
    }
}

void MainWindow::SendNewMessage()
{
    MessageComposer *composer = m_program.Composer();
    ComposeBox *box = m_children.newMessageBox;
    if (!composer || !box)
        return;
    switch (composer->SendNewMessage(*box, m_screens.Recipient(), m_program.ContactsApplication())) {
    case SendOutcome::Sent:
        m_screens.ShowMainScreen();
        break;
    case SendOutcome::NoRecipient:
        // Nobody to send to: the text stays, and the user says whom it is for (Cancel
        // comes back to the box).
        ChooseRecipientKeepingText();
        break;
    default:
        // Refused, failed, or the contact could not be read: the text stays to be sent.
        box->setFocus();
        break;
    }
}

void MainWindow::TypeRecipient()
{
    MessageComposer *composer = m_program.Composer();
    if (!composer)
        return;
    NewMessageRecipient recipient = m_screens.Recipient();
    if (composer->TypeRecipient(recipient)) {
        m_screens.SetRecipient(recipient);
        m_client->update();
    }
    if (m_children.newMessageBox)
        m_children.newMessageBox->setFocus();
}

void MainWindow::ShowAbout()
{
    AboutBox about(m_program.Boxes(), this);
    about.exec();
}

void MainWindow::SaveAndClose()
{
    close();  // closeEvent saves
}

void MainWindow::SaveChangedSettings()
{
    if (!std::exchange(m_settingsChanged, false))
        return;
    SettingsStore &store = m_program.SettingsStorage();
    store.SaveSettings(m_program.CurrentSettings());
    store.MarkSettingsDirty();
}

void MainWindow::ApplyMenuGreying(SoftKeyBar &bar)
{
    const bool inReply = m_children.replyBox && focusWidget() == m_children.replyBox;
    bar.SetItemEnabled(IDM_DELETE_MESSAGE, !inReply);
    bar.SetItemEnabled(IDM_FORWARD_MESSAGE, !inReply);
    bar.SetItemEnabled(IDM_INSERT_EMOTICON, m_program.CurrentSettings().emoticons != 0);
}

void MainWindow::BackKey()
{
    QWidget *focus = focusWidget();
    if (focus && (focus == m_children.replyBox || focus == m_children.newMessageBox)) {
        static_cast<ComposeBox *>(focus)->BackKey();
        return;
    }
    if (m_screens.State() == ScreenState::ConversationView)
        m_screens.ShowMainScreen();
    else if (m_screens.State() == ScreenState::MessageView)
        m_screens.BackToConversation();
    DrainKeyMessages();
}

void MainWindow::DrainKeyMessages()
{
    KeyEater eater;
    qApp->installEventFilter(&eater);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&eater);
}

void MainWindow::StartReadMarkTimer()
{
    if (!m_windowActive) {
        m_readMarkPending = true;
        return;
    }
    m_readMark.start(kReadMarkDelayMs, this);
}

void MainWindow::StopReadMarkTimer()
{
    m_readMark.stop();
    m_readMarkPending = false;
}

void MainWindow::RefreshAfterStoreChange(bool created)
{
    switch (m_screens.State()) {
    case ScreenState::ConversationView:
        m_lists.FillMessageList(-1);
        break;
    case ScreenState::MessageView:
        m_screens.NoteNewMessageArrived();
        break;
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

void MainWindow::AfterReload(bool live)
{
    // Only a shown conversation is looked for: on the other screens the list keeps the
    // user's own selection (the kept row data belongs to the last conversation opened).
    const ScreenState state = m_screens.State();
    if (state != ScreenState::ConversationView && state != ScreenState::MessageView)
        return;
    if (!m_lists.IsSameConversationRow()) {
        const int row = m_lists.SelectConversationRow(m_screens.KeptItemData(), m_screens.KeptImageIndex());
        m_program.Model().SetCurrentConversation(row);
        if (row == -1) {
            m_screens.ShowMainScreen();
            return;
        }
    }
    if (!live)
        return;
    if (m_screens.State() == ScreenState::ConversationView)
        m_lists.FillMessageList(-1);
    else if (m_screens.State() == ScreenState::MessageView)
        m_screens.NoteNewMessageArrived();
}

void MainWindow::OnActivate(bool active)
{
    if (!active) {
        m_windowActive = false;
        m_replyBoxHadFocus = m_children.replyBox && focusWidget() == m_children.replyBox;
        return;
    }
    if (m_readMarkPending) {
        m_readMark.start(kReadMarkDelayMs, this);
        m_readMarkPending = false;
    }
    m_windowActive = true;
    if (m_program.CurrentSettings().shortcutPointsHere)
        m_program.Integration().CloseSystemMessaging();
    if (m_replyBoxHadFocus && m_children.replyBox)
        m_children.replyBox->setFocus();
    else if (m_screens.State() == ScreenState::NewMessage && m_children.newMessageBox)
        m_children.newMessageBox->setFocus();
    else
        FocusCurrentScreen();
}

void MainWindow::StartSystemMessaging()
{
    m_program.Integration().StartSystemMessaging(m_program.CurrentSettings().shortcutPointsHere);
    emit systemMessagingRequested();
}

void MainWindow::OpenAssociatedItems() { emit associatedItemsRequested(); }

bool MainWindow::ShowAssociatedItems()
{
    std::optional<QString> text;
    {
        ModelTables &model = m_program.Model();
        ModelLock guard(model.lock);
        const Conversation *conversation = model.CurrentConversationRecord();
        const int index = m_screens.SelectedMessage();
        // The placeholder row of a conversation without messages names no message.
        if (conversation && conversation->messages.Valid(index))
            text = conversation->messages.At(index).body;
    }
    return zv::ShowAssociatedItems(this, text, m_program.Drawing(), m_program.Boxes(), m_program.Programs(),
                                   &m_program.Faults());
}

void MainWindow::BringToFront()
{
    show();
    raise();
    activateWindow();
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible() && w->parentWidget() == this)
            w->raise();
    }
}

bool MainWindow::event(QEvent *event)
{
    switch (int(event->type())) {
    case MSG_LOAD_COMPLETE:
        m_program.ListCopy().OnLoadComplete();  // list copy: the loaded list replaces the stored one
        m_screens.OnLoadComplete(m_sentItemsMissing);
        m_program.ListCopy().RunDeferred();  // list copy: what waited for the load
        return true;
    case MSG_SHOW_MAIL_CHOOSER:
        if (!m_program.ListCopy().Defer([this] { m_screens.MailChooserRequested(); }))  // list copy
            m_screens.MailChooserRequested();
        return true;
    case MSG_OPEN_REQUEST:
        if (!m_program.ListCopy().Defer([this] { OpenHandedOverRequest(); }))  // list copy
            OpenHandedOverRequest();
        return true;
    case MSG_RESTORE_FOCUS:
        FocusCurrentScreen();
        return true;
    case MSG_LOAD_PROGRESS:
        m_earlyFoldersLoading = false;
        m_client->repaint();
        return true;
    default:
        return QWidget::event(event);
    }
}

void MainWindow::OpenHandedOverRequest()
{
    m_screens.WriteRequested(m_program.SettingsStorage().ReadOpenMessage(), m_program.SettingsStorage().ReadOpenBody());
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange)
        OnActivate(isActiveWindow());
    QWidget::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // "Exit" and the desktop's close button keep what the Options changed; only
    // "Cancel" leaves it.
    if (!m_discardSettingsChanges)
        SaveChangedSettings();
    m_readMark.stop();
    QWidget::closeEvent(event);
}

void MainWindow::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_readMark.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    m_readMark.stop();
    m_edits.ReadMarkTimerExpired();
    m_program.ListCopy().ListChanged();  // list copy
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    if (SoftKeyBar::PressSoftKey(m_currentBar, event->key()))
        return;
    if (event->key() == Qt::Key_Escape) {
        BackKey();
        return;
    }
    // Keys that a child passed on are not the window's own.
    QWidget *focus = focusWidget();
    if (focus && focus != this && focus->isVisible() && IsDescendantOf(focus, this))
        return;
    ScreenKey(event->key());
}

void MainWindow::ScreenKey(int key)
{
    switch (m_screens.State()) {
    case ScreenState::Main:
        if (!m_program.ListCopy().Defer([this] { m_screens.OpenSelectedConversation(); }))  // list copy
            m_screens.OpenSelectedConversation();
        break;
    case ScreenState::ConversationView:
        m_screens.OpenSelectedMessage();
        break;
    case ScreenState::MessageView:
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            OpenAssociatedItems();
        else if (key == Qt::Key_Left)
            m_lists.ShowPreviousMessage();
        else if (key == Qt::Key_Right)
            m_lists.ShowNextMessage();
        break;
    case ScreenState::MailChooser:
        if (!m_screens.ChooseMailProgram())
            SaveAndClose();
        break;
    case ScreenState::NewMessage:
        if (m_children.newMessageBox)
            m_children.newMessageBox->setFocus();
        break;
    case ScreenState::Loading:
        break;
    }
}

bool MainWindow::ListKey(int controlId, QKeyEvent *key)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (controlId == IDC_CONVERSATION_LIST && enter) {
        if (!m_program.ListCopy().Defer([this] { m_screens.OpenSelectedConversation(); }))  // list copy
            m_screens.OpenSelectedConversation();
        return true;
    }
    if (controlId == IDC_MAIL_CHOOSER_LIST && enter) {
        if (!m_screens.ChooseMailProgram())
            SaveAndClose();
        return true;
    }
    if (controlId != IDC_MESSAGE_LIST)
        return false;
    if (enter) {
        m_screens.OpenSelectedMessage();
        return true;
    }
    QListView *list = m_children.messageList;
    if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) {
        // The key is used up: passed on, the list would also move its current row
        // (to the first message) behind the remembered selection.
        m_lists.FocusReplyBox();
        return true;
    }
    if (key->key() == Qt::Key_Down && list->model()) {
        const int rows = list->model()->rowCount();
        if (rows > 0 && list->currentIndex().row() == rows - 1 && m_children.replyBox) {
            m_lists.FocusReplyBox();
            return true;
        }
    }
    return false;
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Paint) {
        QPainter painter(m_client);
        PaintClient(painter);
        return true;
    }
    if (watched == m_client && event->type() == QEvent::Resize) {
        if (!m_firstResizeSeen)
            m_firstResizeSeen = true;  // made during creation: nothing to lay out yet
        else
            LayoutScreens();
        return false;
    }
    if (event->type() == QEvent::MouseButtonPress && m_screens.State() == ScreenState::MessageView &&
        watched == m_client) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->position().y() > m_metrics.messageViewHeaderHeight)
            OpenAssociatedItems();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    QWidget *widget = qobject_cast<QWidget *>(watched);
    if (widget && widget->parentWidget() && ChildWindowFactory::ControlId(widget) < 0)
        widget = widget->parentWidget();  // a list's viewport
    switch (key->key()) {
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_Escape:
        keyPressEvent(key);
        return true;
    default:
        return ListKey(ChildWindowFactory::ControlId(widget), key);
    }
}

void MainWindow::PaintLoading(QPainter &painter)
{
    // Drawn off-screen first so the picture and indicator appear in one piece.
    const QSize client = m_client->size();
    QPixmap buffer(client);
    buffer.fill(QColor(222, 222, 222));
    QPainter p(&buffer);
    const int size = m_metrics.loadingPictureSize;
    const QPixmap picture = LoadTransparentBitmap(m_metrics.screenClass == ScreenClass::Large ? IDB_LOADING_LARGE : IDB_LOADING);
    if (!picture.isNull())
        p.drawPixmap(client.width() / 2 - size / 2, client.height() / 2 - size / 2, picture);
    const QPixmap indicator = LoadTransparentBitmap(IDB_LOAD_INDICATOR);
    if (!indicator.isNull())
        p.drawPixmap(QPoint(client.width() / 2 - 33, client.height() - 20), indicator,
                     QRect(m_earlyFoldersLoading ? 0 : 66, 0, 66, 14));
    p.end();
    painter.drawPixmap(0, 0, buffer);
}

void MainWindow::PaintClient(QPainter &painter)
{
    const QRect area = m_client->rect();
    const RenderContext &drawing = m_program.Drawing();
    const ColorTheme &theme = m_program.CurrentSettings().theme;
    ModelTables &model = m_program.Model();
    if (m_screens.State() != ScreenState::MessageView)
        m_deliveredTimes.Forget();  // read again on the next visit
    switch (m_screens.State()) {
    case ScreenState::Loading:
        PaintLoading(painter);
        break;
    case ScreenState::ConversationView: {
        painter.fillRect(area, ToQColor(theme.backColor));
        ModelLock guard(model.lock);
        PaintConversationScreen(painter, drawing, area, model.CurrentConversationRecord());
        break;
    }
    case ScreenState::MessageView: {
        painter.fillRect(area, ToQColor(theme.altBackColor));
        const StoreSession *session = m_program.Session();
        const SystemTime delivered = m_deliveredTimes.ForSelected(model, m_screens.SelectedMessage(),
                                                                  session ? &session->Environment() : nullptr);
        ModelLock guard(model.lock);
        const Conversation *conversation = model.CurrentConversationRecord();
        const int selected = m_screens.SelectedMessage();
        QString notSent;
        if (conversation && conversation->messages.Valid(selected) &&
            conversation->messages.At(selected).kind == MESSAGE_OUTGOING)
            notSent = model.sendFailures.Reason(model.messageIds.Get(conversation->messages.At(selected).idIndex).bytes);
        PaintMessageView(painter, drawing, area, conversation, selected, notSent, delivered);
        break;
    }
    case ScreenState::NewMessage: {
        painter.fillRect(area, ToQColor(theme.backColor));
        const NewMessageRecipient &recipient = m_screens.Recipient();
        PaintNewMessageHeader(painter, drawing, area, m_program.Contacts(), recipient.contactId,
                              recipient.fieldType, recipient.typedNumber);
        break;
    }
    case ScreenState::Main:
    case ScreenState::MailChooser:
        break;
    }
}

}  // namespace zv
