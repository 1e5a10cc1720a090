/*
 * Builds the device's main window and the parts that do its work, wires signals from the client
 * area, keys and child windows to the screens and lists, and runs the soft-key commands through a
 * CommandTable made by MakeCommands. The child windows, compose boxes and fonts are made by later
 * start-up calls, and LayoutScreens places them again on each client-area resize. Custom events
 * from the load thread and from a second launch arrive in event(). While the stored list copy
 * stands in for the loading model, commands and requests that need the model are deferred and
 * replayed on MSG_LOAD_COMPLETE.
 */
#include "shell/mainwindow.h"

#include "compose/composebox.h"
#include "dialogs/quicktextcommands.h"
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
#include "shell/snapshotstart.h"
#include "store/storesession.h"

#include <utility>
#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zv {
namespace {

// Free pixels between a compose box and what is above it (the message list's end or
// the new message header).
const int kComposeBoxGap = 4;

}  // namespace

// Members are built in declaration order, not in this list's order, so m_screens gets references
// to m_lists and m_recipients, and m_lists to m_readMark, before those exist; none of them may use
// such a reference in its constructor. m_bars is declared before m_keys, which reads
// m_bars.Current() while it is built.
MainWindow::MainWindow(WindowSubsystems subsystems, QSize screen, QWidget *parent)
    : QWidget(parent),
      m_metrics(LayoutMetrics::ForScreen(screen)),
      m_screen(screen),
      m_model(subsystems.model),
      m_drawing(subsystems.drawing),
      m_settings(subsystems.settings),
      m_settingsStore(subsystems.settingsStore),
      m_boxes(subsystems.boxes),
      m_faults(subsystems.faults),
      m_quickTexts(subsystems.quickTexts),
      m_listCopy(subsystems.listCopy),
      m_integration(subsystems.integration),
      // Made before the screens, which it only keeps a reference to.
      m_client(new zv::ClientArea(
          m_screens, m_model, m_drawing, m_settings, subsystems.contacts, m_metrics,
          [session = subsystems.session]() -> const mapi::MapiEnvironment * {
              // The client area gets the current session's environment, or null while no store
              // session exists, each time it asks.
              const StoreSession *current = session();
              return current ? &current->Environment() : nullptr;
          },
          this)),
      m_screens(Screens::Parts{*this, *this, *m_client, m_children, m_lists, m_recipients, m_metrics, m_model,
                               m_settings, m_settingsStore, subsystems.request, m_boxes, subsystems.contacts,
                               subsystems.contactsApp, [this] { StartSystemMessaging(); }}),
      m_lists(*this, m_children, m_screens, m_readMark, m_model, m_drawing, m_settings, m_listCopy),
      m_edits(*this, m_children, m_screens, m_lists, m_model, m_settings, m_boxes, subsystems.session),
      m_readMark(m_edits),
      m_options(OptionsScreen::Parts{*this, *this, *m_client, m_children, m_screens, m_lists, m_model, m_drawing,
                                     m_settings, m_settingsStore, m_boxes, subsystems.createDrawingFonts,
                                     subsystems.loader}),
      m_systemRows(m_integration),
      m_bars(*this, m_metrics, m_boxes, [this](int id) { OnCommand(id); },
             [this](SoftKeyBar &bar) { m_commands.ApplyGreying(bar); }),
      m_keys(*this, m_bars.Current(), m_screens, m_lists, m_children, m_listCopy),
      m_recipients(*this, *m_client, m_children, m_screens, m_lists, m_model, m_drawing, subsystems.contacts,
                   m_boxes, m_settings, subsystems.contactsApp, subsystems.composer),
      m_associatedItems(*this, m_screens, m_model, m_drawing, m_boxes, subsystems.programs, &m_faults),
      m_commands(MakeCommands())
{
    // m_systemRows is declared after m_options, so the Options can only be given its row actions
    // here, once both exist.
    m_options.SetSystemRowActions(m_systemRows);
    setObjectName(QLatin1String(kProgramWindowClass));
    // ClientSize derives the client area from this fixed screen size.
    setFixedSize(screen);
    // The window takes the focus when the program gives it (the single message), never
    // from a click: a click on a soft-key label or the title strip would otherwise pull
    // the focus off the screen's list, and the next arrow key would open a row.
    setFocusPolicy(Qt::TabFocus);

    m_title = new TitleStrip(this);
    m_title->FitTo(m_metrics);

    // Each resize of the client area places every child window again.
    connect(m_client, &zv::ClientArea::resized, this, &MainWindow::LayoutScreens);
    // The client area and the key router both ask for a message's associated items, and both
    // requests go to the same Show.
    connect(m_client, &zv::ClientArea::associatedItemsRequested, this, [this] { m_associatedItems.Show(); });
    connect(&m_keys, &KeyRouter::associatedItemsRequested, this, [this] { m_associatedItems.Show(); });
    // Marking a conversation read changes the list, so the list copy is told, as it is after
    // deletions.
    m_readMark.OnMarked([this] { m_listCopy.ListChanged(); });  // list copy

    // With no margins or spacing, the title strip, the client area (which takes the stretch) and
    // the bar area add up to the screen's height, matching ClientSize.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addWidget(m_client, 1);
    layout->addWidget(m_bars.Area());
    // The client area is fixed to the screen less the title strip and the soft-key bar.
    m_client->setFixedSize(ClientSize());

    ShowSoftKeyBar(MENU_MAIN);
}

MainWindow::~MainWindow() = default;

ShellParts MainWindow::Parts()
{
    // The parts are handed out by reference and stay valid only while the window lives.
    return ShellParts{*this,      m_children, m_screens, m_lists, m_edits,  m_readMark, m_options,
                      m_recipients, m_bars,   m_associatedItems, *m_client, m_metrics, m_fonts};
}

QSize MainWindow::ClientSize() const
{
    // For example, a 240x320 screen with a 24-pixel title strip and a 30-pixel bar gives 240x266;
    // the height is clamped at 0 for metrics larger than the screen.
    return QSize(m_screen.width(),
                 std::max(0, m_screen.height() - m_metrics.titleStripHeight - m_metrics.softKeyBarHeight));
}

void MainWindow::CreateChildWindows()
{
    ChildWindowFactory::CreateLists(m_children, m_client, m_model, m_drawing, m_metrics,
                                    m_boxes, &m_faults);
    // The key router watches the three lists and the message view so that keys pressed in them
    // reach it.
    for (QWidget *child : {static_cast<QWidget *>(m_children.mailChooserList),
                           static_cast<QWidget *>(m_children.messageList), m_children.messageView,
                           static_cast<QWidget *>(m_children.conversationList)})
        m_keys.Watch(child);
    WatchMessageView();
    m_lists.InstallRowPainters();
    // A list the factory did not make is skipped; the filter's colour callback reads the theme's
    // back colour each time it is called.
    for (QListView *list : {m_children.conversationList, m_children.messageList, m_children.mailChooserList}) {
        if (list)
            ListFilter::Install(*list, ListFilter::Variant::MainList,
                                [this] { return ToQColor(m_settings.theme.backColor); });
    }
}

void MainWindow::WatchMessageView()
{
    // A message view that is not a ZVMsgList gets none of these connections.
    auto *view = qobject_cast<ZVMsgList *>(m_children.messageView);
    if (!view)
        return;
    connect(view, &ZVMsgList::selectedMessageChanged, this, [this](int index) { m_screens.SelectMessage(index); });
    // The selection is set before the view is shown, so the view opens on the message that asked
    // for it.
    connect(view, &ZVMsgList::openMessageRequested, this, [this, view] {
        m_screens.SelectMessage(view->SelectedMessage());
        m_screens.ShowMessageView();
    });
    connect(view, &ZVMsgList::replyFocusRequested, this, [this] { m_lists.FocusReplyBox(); });
}

void MainWindow::CreateComposeBoxes()
{
    ChildWindowFactory::CreateComposeBoxes(m_children, m_client, m_settings);
    m_keys.Watch(m_children.replyBox);
    m_keys.Watch(m_children.newMessageBox);
    ChildWindowFactory::ApplyEditColours(m_children, m_settings);
    // Each edit reports the box's new text length to the screens.
    connect(m_children.replyBox, &QPlainTextEdit::textChanged, this,
            [this] { m_screens.ReplyTextChanged(int(m_children.replyBox->toPlainText().size())); });
    connect(m_children.newMessageBox, &QPlainTextEdit::textChanged, this,
            [this] { m_screens.NewMessageTextChanged(int(m_children.newMessageBox->toPlainText().size())); });
    // Up at the very start of the reply leaves it for the conversation's messages.
    connect(m_children.replyBox, &ComposeBox::upAtStart, this, [this] { m_lists.FocusMessageList(); });
}

void MainWindow::CreateFonts()
{
    // Lists and boxes that do not exist yet are skipped, so the fonts are built whenever this runs
    // but only reach the child windows already made.
    m_fonts = ProgramFonts::Create(m_metrics.titleFontHeight, int(m_settings.fontHeight));
    for (QListView *list : {m_children.conversationList, m_children.messageList, m_children.mailChooserList}) {
        if (list)
            list->setFont(m_fonts.listFont);
    }
    for (ComposeBox *box : {m_children.replyBox, m_children.newMessageBox}) {
        if (box)
            box->setFont(m_fonts.messageFont);
    }
}

void MainWindow::ShowSoftKeyBar(int menuId) { m_bars.Show(menuId); }

// The same text goes to the title strip and to the desktop's window title.
void MainWindow::SetTitle(const QString &title)
{
    m_title->setText(title);
    setWindowTitle(title);
}

void MainWindow::LayoutScreens()
{
    // Example with h = 274, reply = 60, header = 40: the conversation and chooser lists fill
    // 0..274, the message list and view take 0..214, the reply box starts at 218 with height 56,
    // and the new message box starts at 44 with height 230.
    const QSize client = ClientSize();
    const int w = client.width();
    const int h = client.height();
    const int reply = m_metrics.replyAreaHeight;
    const int header = m_metrics.newMessageHeaderHeight;
    auto place = [](QWidget *widget, int x, int y, int width, int height) {
        if (widget)
            widget->setGeometry(x, y, width, std::max(0, height));
    };
    // After a resize the current row is scrolled back into view; a list with no current row is
    // left as it is.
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

CommandTable MainWindow::MakeCommands()
{
    auto on = [this](ScreenState state) { return m_screens.State() == state; };
    auto replyBoxFocused = [this] { return m_children.replyBox && focusWidget() == m_children.replyBox; };
    // Each entry is a command id, its action and an optional condition used when the bars apply
    // greying; nullptr gives the item no condition.
    return CommandTable({
        {IDM_EXIT_DONE,
         [this, on] {
             // On the e-mail chooser, Done first tries to choose a mail program, and the window
             // stays open when that succeeds.
             if (on(ScreenState::MailChooser) && m_screens.ChooseMailProgram())
                 return;
             close();  // closeEvent saves
         },
         nullptr},
        {IDM_CANCEL,
         [this, on] {
             // On the new-message screen Cancel only returns to the main screen and does not
             // close.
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
             // After the modal About box closes, the focus goes back to the current screen.
             m_screens.FocusCurrentScreen();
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
             // Deleting changes the list, so the list copy is told afterwards.
             m_edits.DeleteSelectedMessage();
             m_listCopy.ListChanged();  // list copy
         },
         [=] { return !replyBoxFocused(); }},
        {IDM_DELETE_CONVERSATION,
         [this] {
             m_edits.DeleteSelectedConversation();
             m_listCopy.ListChanged();  // list copy
         },
         nullptr},
        {IDM_INSERT_TEXT, [this] { InsertIntoComposeBox(false); }, nullptr},
        {IDM_INSERT_EMOTICON, [this] { InsertIntoComposeBox(true); },
         [this] { return m_settings.emoticons != 0; }},
        {IDM_NEW, [this] { m_recipients.NewMessageWithChoice(); }, nullptr},
        {IDM_SET_RECIPIENT,
         [this] {
             // The client area is repainted once the recipient has been set.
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
    // A deferred command reports true before it has run; it is replayed through OnCommand, so it
    // passes this check again. Exit, Cancel, About, Main and Back run at once because they do not
    // need the model.
    if (needsModel && m_listCopy.Defer([this, id] { OnCommand(id); }))
        return true;
    // An id the table does not hold returns false.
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
        // The reply box is focused through the lists only when it does not already have the focus.
        if (box && focusWidget() != box)
            m_lists.FocusReplyBox();
    }
    // On any other screen there is no box, and nothing is inserted.
    if (!box)
        return;
    if (emoticon)
        InsertEmoticon(this, m_drawing, m_quickTexts, m_boxes, *box);
    else
        InsertText(this, m_drawing, m_quickTexts, m_boxes, *box);
}

void MainWindow::ShowAbout()
{
    // exec blocks until the About box is closed.
    AboutBox about(m_boxes, this);
    about.exec();
}

void MainWindow::OnActivate(bool active)
{
    // The read-mark timer hears every activation change; on deactivation only the reply box's
    // focus is remembered, for the next activation.
    m_readMark.WindowActivated(active);
    if (!active) {
        m_replyBoxHadFocus = m_children.replyBox && focusWidget() == m_children.replyBox;
        return;
    }
    // While the Messaging shortcut points to this program, the system Messaging program is closed
    // on each activation.
    if (m_settings.shortcutPointsHere)
        m_integration.CloseSystemMessaging();
    // The focus goes back to the reply box when it had it, else to the new message box on that
    // screen, else to the current screen.
    if (m_replyBoxHadFocus && m_children.replyBox)
        m_children.replyBox->setFocus();
    else if (m_screens.State() == ScreenState::NewMessage && m_children.newMessageBox)
        m_children.newMessageBox->setFocus();
    else
        m_screens.FocusCurrentScreen();
}

void MainWindow::StartSystemMessaging()
{
    m_integration.StartSystemMessaging(m_settings.shortcutPointsHere);
}

void MainWindow::BringToFront()
{
    // Besides raising the window itself, each visible top-level widget parented to it is raised
    // too, so its dialogs stay above it.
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
    // The program's messages arrive as custom events whose type is the message number.
    switch (int(event->type())) {
    case MSG_LOAD_COMPLETE:
        // The order matters: the loaded list replaces the stored one, then the screens take the
        // load, and only then do the deferred commands run against the loaded model.
        m_listCopy.OnLoadComplete();  // list copy: the loaded list replaces the stored one
        m_screens.OnLoadComplete(m_screens.SentItemsMissing());
        m_listCopy.RunDeferred();  // list copy: what waited for the load
        return true;
    case MSG_SHOW_MAIL_CHOOSER:
        // When the list copy does not take the request for later, it runs at once.
        if (!m_listCopy.Defer([this] { m_screens.MailChooserRequested(); }))  // list copy
            m_screens.MailChooserRequested();
        return true;
    case MSG_OPEN_REQUEST:
        if (!m_listCopy.Defer([this] { OpenHandedOverRequest(); }))  // list copy
            OpenHandedOverRequest();
        return true;
    case MSG_RESTORE_FOCUS:
        m_screens.FocusCurrentScreen();
        return true;
    case MSG_LOAD_PROGRESS:
        // Progress from the load thread tells the client area that the early folders are in.
        m_client->EarlyFoldersLoaded();
        return true;
    default:
        // Every other event, the ordinary Qt events included, goes to QWidget.
        return QWidget::event(event);
    }
}

void MainWindow::OpenHandedOverRequest()
{
    // A second launch leaves its message and body in the settings store, and they are read back
    // from there.
    m_screens.WriteRequested(m_settingsStore.ReadOpenMessage(), m_settingsStore.ReadOpenBody());
}

void MainWindow::changeEvent(QEvent *event)
{
    // The current activation state is passed on each activation change.
    if (event->type() == QEvent::ActivationChange)
        OnActivate(isActiveWindow());
    QWidget::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // "Exit" and the desktop's close button keep what the Options changed; only
    // "Cancel" leaves it.
    if (!m_discardSettingsChanges)
        m_options.SaveChangedSettings();
    // The read-mark timer is halted after the settings are saved.
    m_readMark.Halt();
    QWidget::closeEvent(event);
}

// Every key the window gets goes to the key router, and QWidget's own handling is not called.
void MainWindow::keyPressEvent(QKeyEvent *event) { m_keys.WindowKey(event); }

}  // namespace zv
