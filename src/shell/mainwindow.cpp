#include "shell/mainwindow.h"

#include "compose/composebox.h"
#include "dialogs/quicktextcommands.h"
#include "dialogs/associateditemsdialog.h"
#include "platform/ui/messagebox.h"
#include "platform/windows/windowclasses.h"
#include "render/colorshade.h"
#include "render/listfilter.h"
#include "render/softkeybar.h"
#include "render/titlestrip.h"
#include "render/zvmsglist.h"
#include "resources/menuresources.h"
#include "resources/stringtable.h"
#include "settings/settingsstore.h"
#include "shell/aboutbox.h"
#include "shell/programsubsystems.h"
#include "shell/storeconnection.h"
#include "shell/snapshotstart.h"
#include "store/storesession.h"

#include <utility>
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <optional>

namespace zv {
namespace {

// Free pixels between a compose box and what is above it (the message list's end or
// the new message header).
const int kComposeBoxGap = 4;

}  // namespace

MainWindow::MainWindow(ProgramSubsystems &program, QSize screen, QWidget *parent)
    : QWidget(parent),
      m_program(program),
      m_metrics(LayoutMetrics::ForScreen(screen)),
      m_screen(screen),
      m_screens(*this, program),
      m_client(new zv::ClientArea(
          m_screens, program.Model(), program.Drawing(), program.CurrentSettings(), program.Contacts(), m_metrics,
          [&program]() -> const mapi::MapiEnvironment * {
              const StoreSession *session = program.Store().Session();
              return session ? &session->Environment() : nullptr;
          },
          this)),
      m_lists(*this, program),
      m_edits(*this, program),
      m_readMark(m_edits),
      m_options(*this, program),
      m_systemRows(program.Integration()),
      m_keys(*this, m_currentBar, m_screens, m_lists, m_children, m_program.ListCopy()),
      m_recipients(*this, *m_client, m_children, m_screens, m_lists, program.Model(), program.Drawing(),
                   program.Contacts(), program.Boxes(), program.CurrentSettings(),
                   [&program] { return program.ContactsApplication(); }, [&program] { return program.Store().Composer(); }),
      m_commands(MakeCommands())
{
    m_options.SetSystemRowActions(m_systemRows);
    setObjectName(QLatin1String(kProgramWindowClass));
    setFixedSize(screen);
    // The window takes the focus when the program gives it (the single message), never
    // from a click: a click on a soft-key label or the title strip would otherwise pull
    // the focus off the screen's list, and the next arrow key would open a row.
    setFocusPolicy(Qt::TabFocus);

    m_title = new TitleStrip(this);
    m_title->FitTo(m_metrics);

    connect(m_client, &zv::ClientArea::resized, this, &MainWindow::LayoutScreens);
    connect(m_client, &zv::ClientArea::associatedItemsRequested, this, &MainWindow::ShowAssociatedItems);
    connect(&m_keys, &KeyRouter::associatedItemsRequested, this, &MainWindow::ShowAssociatedItems);
    m_readMark.OnMarked([this] { m_program.ListCopy().ListChanged(); });  // list copy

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
}

MainWindow::~MainWindow() = default;

QSize MainWindow::ClientSize() const
{
    return QSize(m_screen.width(),
                 std::max(0, m_screen.height() - m_metrics.titleStripHeight - m_metrics.softKeyBarHeight));
}

void MainWindow::CreateChildWindows()
{
    ChildWindowFactory::CreateLists(m_children, m_client, m_program.Model(), m_program.Drawing(), m_metrics,
                                    m_program.Boxes(), &m_program.Faults());
    for (QWidget *child : {static_cast<QWidget *>(m_children.mailChooserList),
                           static_cast<QWidget *>(m_children.messageList), m_children.messageView,
                           static_cast<QWidget *>(m_children.conversationList)})
        m_keys.Watch(child);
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
    m_keys.Watch(m_children.replyBox);
    m_keys.Watch(m_children.newMessageBox);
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
        bar->SetBeforePopup([this](SoftKeyBar &b) { m_commands.ApplyGreying(b); });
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
    place(m_children.replyBox, 0, h - reply + kComposeBoxGap, w, reply - kComposeBoxGap);
    place(m_children.newMessageBox, 0, header + kComposeBoxGap, w, h - header - kComposeBoxGap);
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

CommandTable MainWindow::MakeCommands()
{
    auto on = [this](ScreenState state) { return m_screens.State() == state; };
    auto replyBoxFocused = [this] { return m_children.replyBox && focusWidget() == m_children.replyBox; };
    return CommandTable({
        {IDM_EXIT_DONE,
         [this, on] {
             if (on(ScreenState::MailChooser) && m_screens.ChooseMailProgram())
                 return;
             SaveAndClose();
         },
         nullptr},
        {IDM_CANCEL,
         [this, on] {
             if (on(ScreenState::NewMessage)) {
                 m_screens.ShowMainScreen();
                 return;
             }
             m_discardSettingsChanges = true;  // "Cancel" leaves without saving
             close();
         },
         nullptr},
        {IDM_ABOUT,
         [this] {
             ShowAbout();
             FocusCurrentScreen();
         },
         nullptr},
        {IDM_MAIN, [this] { m_screens.ShowMainScreen(); }, nullptr},
        {IDM_BACK, [this] { m_screens.BackToConversation(); }, nullptr},
        {IDM_VIEW_CONVERSATION, [this] { m_screens.OpenSelectedConversation(); }, nullptr},
        {IDM_SEND_REPLY, [this] { m_recipients.SendReply(); }, nullptr},
        {IDM_SEND_NEW, [this] { m_recipients.SendNewMessage(); }, nullptr},
        {IDM_TYPE_RECIPIENT, [this] { m_recipients.TypeRecipient(); }, nullptr},
        {IDM_DELETE_MESSAGE,
         [this] {
             m_edits.DeleteSelectedMessage();
             m_program.ListCopy().ListChanged();  // list copy
         },
         [=] { return !replyBoxFocused(); }},
        {IDM_DELETE_CONVERSATION,
         [this] {
             m_edits.DeleteSelectedConversation();
             m_program.ListCopy().ListChanged();  // list copy
         },
         nullptr},
        {IDM_INSERT_TEXT, [this] { InsertIntoComposeBox(false); }, nullptr},
        {IDM_INSERT_EMOTICON, [this] { InsertIntoComposeBox(true); },
         [this] { return m_program.CurrentSettings().emoticons != 0; }},
        {IDM_NEW, [this] { m_recipients.NewMessageWithChoice(); }, nullptr},
        {IDM_SET_RECIPIENT,
         [this] {
             m_recipients.SetRecipient();
             m_client->update();
         },
         nullptr},
        {IDM_FORWARD_MESSAGE, [this] { m_recipients.ForwardMessage(); }, [=] { return !replyBoxFocused(); }},
        {IDM_OPTIONS, [this] { m_options.OpenOptions(); }, nullptr},
    });
}

bool MainWindow::OnCommand(int id)
{
    // List copy: while the stored list stands in for the loading model, commands that
    // need the model wait for the load.
    const bool needsModel = id != IDM_EXIT_DONE && id != IDM_CANCEL && id != IDM_ABOUT && id != IDM_MAIN
        && id != IDM_BACK;
    if (needsModel && m_program.ListCopy().Defer([this, id] { OnCommand(id); }))
        return true;
    return m_commands.Run(id);
}

void MainWindow::InsertIntoComposeBox(bool emoticon)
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
        return;
    if (emoticon)
        InsertEmoticon(this, m_program.Drawing(), m_program.QuickTexts(), m_program.Boxes(), *box);
    else
        InsertText(this, m_program.Drawing(), m_program.QuickTexts(), m_program.Boxes(), *box);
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
    m_readMark.WindowActivated(active);
    if (!active) {
        m_replyBoxHadFocus = m_children.replyBox && focusWidget() == m_children.replyBox;
        return;
    }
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
        m_client->EarlyFoldersLoaded();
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
    m_readMark.Halt();
    QWidget::closeEvent(event);
}

void MainWindow::keyPressEvent(QKeyEvent *event) { m_keys.WindowKey(event); }

}  // namespace zv
