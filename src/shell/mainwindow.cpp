#include "shell/mainwindow.h"

#include "platform/core/screenclass.h"
#include "platform/ui/messagebox.h"
#include "resources/bitmaps.h"
#include "resources/stringtable.h"
#include "settings/settingsstore.h"
#include "shell/aboutbox.h"
#include "shell/composebox.h"
#include "shell/softkeybar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zv {
namespace {

QColor ToColor(ColorRef c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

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

// Commands whose subsystems plug in later: known, and quiet until they do.
constexpr int kLaterCommands[] = {IDM_SEND_REPLY, IDM_NEW, IDM_DELETE_MESSAGE, IDM_INSERT_TEXT,
                                  IDM_TYPE_RECIPIENT, IDM_SET_RECIPIENT, IDM_SEND_NEW,
                                  IDM_DELETE_CONVERSATION, IDM_INSERT_EMOTICON, IDM_FORWARD_MESSAGE};

}  // namespace

MainWindow::MainWindow(ShellContext context, QSize screen, QWidget *parent)
    : QWidget(parent),
      m_context(context),
      m_metrics(LayoutMetrics::ForScreen(screen)),
      m_screen(screen),
      m_screens(*this)
{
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

    ShowSoftKeyBar(100);
}

MainWindow::~MainWindow() = default;

QSize MainWindow::ClientSize() const
{
    return QSize(m_screen.width(),
                 std::max(0, m_screen.height() - m_metrics.titleStripHeight - m_metrics.softKeyBarHeight));
}

void MainWindow::CreateChildWindows()
{
    ChildWindowFactory::CreateLists(m_children, m_client);
    for (QWidget *child : {static_cast<QWidget *>(m_children.mailChooserList),
                           static_cast<QWidget *>(m_children.messageList), m_children.messageView,
                           static_cast<QWidget *>(m_children.conversationList)})
        WatchChild(child);
}

void MainWindow::SetMessageView(QWidget *view)
{
    if (!view || view == m_children.messageView)
        return;
    delete m_children.messageView;
    m_children.messageView = view;
    WatchChild(view);
}

void MainWindow::CreateComposeBoxes()
{
    ChildWindowFactory::CreateComposeBoxes(m_children, m_client, m_context.settings);
    WatchChild(m_children.replyBox);
    WatchChild(m_children.newMessageBox);
    ApplyEditColours();
    connect(m_children.replyBox, &QPlainTextEdit::textChanged, this, [this] {
        m_screens.replyLength = int(m_children.replyBox->toPlainText().size());
        if (m_screens.State() == ScreenState::ConversationView)
            m_screens.UpdateConversationTitle();
    });
    connect(m_children.newMessageBox, &QPlainTextEdit::textChanged, this, [this] {
        m_screens.newMessageLength = int(m_children.newMessageBox->toPlainText().size());
        if (m_screens.State() == ScreenState::NewMessage)
            m_screens.UpdateNewMessageTitle();
    });
}

void MainWindow::ApplyEditColours()
{
    // A light theme text colour would vanish on the boxes' white background: then the
    // system's text colour stays. The boxes keep their own background.
    const ColorRef text = m_context.settings.theme.textColor;
    const bool light = (text & 0xFF) > 190 && ((text >> 8) & 0xFF) > 190 && ((text >> 16) & 0xFF) > 190;
    for (ComposeBox *box : {m_children.replyBox, m_children.newMessageBox}) {
        if (!box)
            continue;
        QPalette pal = box->palette();
        pal.setColor(QPalette::Text, light ? QApplication::palette().color(QPalette::Text) : ToColor(text));
        box->setPalette(pal);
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
    m_fonts = ProgramFonts::Create(m_metrics.titleFontHeight, int(m_context.settings.fontHeight));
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
            m_context.boxes.Show(this, QStringLiteral("Error: Menu Creation Error."), QString(),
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
        target = m_context.settings.oneLine == 2 ? m_children.messageView
                                                 : static_cast<QWidget *>(m_children.messageList);
        break;
    default: break;
    }
    if (target)
        target->setFocus();
}

void MainWindow::SetCommandHandler(int id, std::function<void()> handler)
{
    m_commandHandlers.insert(id, std::move(handler));
}

bool MainWindow::OnCommand(int id)
{
    if (const auto handler = m_commandHandlers.value(id)) {
        handler();
        return true;
    }
    switch (id) {
    case IDM_EXIT_DONE:
        if (m_screens.State() == ScreenState::MailChooser && m_screens.ChooseMailProgram())
            return true;
        SaveAndClose();
        return true;
    case IDM_CANCEL:
        if (m_screens.State() == ScreenState::NewMessage)
            m_screens.ShowMainScreen();
        else
            close();
        return true;
    case IDM_OPTIONS:
        if (m_hooks.openOptions)
            m_hooks.openOptions(this);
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
    default:
        break;
    }
    return std::find(std::begin(kLaterCommands), std::end(kLaterCommands), id) != std::end(kLaterCommands);
}

void MainWindow::ShowAbout()
{
    AboutBox about(m_context.boxes, this);
    about.exec();
}

void MainWindow::SaveAndClose()
{
    if (settingsChanged) {
        m_context.store.SaveSettings(m_context.settings);
        m_context.store.MarkSettingsDirty();
    }
    close();
}

void MainWindow::ApplyMenuGreying(SoftKeyBar &bar)
{
    const bool inReply = m_children.replyBox && focusWidget() == m_children.replyBox;
    bar.SetItemEnabled(IDM_DELETE_MESSAGE, !inReply);
    bar.SetItemEnabled(IDM_FORWARD_MESSAGE, !inReply);
    bar.SetItemEnabled(IDM_INSERT_EMOTICON, m_context.settings.emoticons != 0);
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
    if (!windowActive) {
        readMarkPending = true;
        return;
    }
    m_readMark.start(kReadMarkDelayMs, this);
}

void MainWindow::OnActivate(bool active)
{
    if (!active) {
        windowActive = false;
        replyBoxHadFocus = m_children.replyBox && focusWidget() == m_children.replyBox;
        return;
    }
    if (readMarkPending) {
        m_readMark.start(kReadMarkDelayMs, this);
        readMarkPending = false;
    }
    windowActive = true;
    if (m_context.settings.shortcutPointsHere && m_hooks.closeSystemMessaging)
        m_hooks.closeSystemMessaging();
    if (replyBoxHadFocus && m_children.replyBox)
        m_children.replyBox->setFocus();
    else if (m_screens.State() == ScreenState::NewMessage && m_children.newMessageBox)
        m_children.newMessageBox->setFocus();
    else
        FocusCurrentScreen();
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
        m_screens.OnLoadComplete(sentItemsMissing);
        return true;
    case MSG_SHOW_MAIL_CHOOSER:
        m_screens.ShowMailChooser();
        return true;
    case MSG_OPEN_REQUEST:
        m_context.request.recipientText = m_context.store.ReadOpenMessage();
        m_screens.OpenRecipientRequest();
        return true;
    case MSG_RESTORE_FOCUS:
        FocusCurrentScreen();
        return true;
    case MSG_LOAD_PROGRESS:
        earlyFoldersLoading = false;
        m_client->repaint();
        return true;
    default:
        return QWidget::event(event);
    }
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange)
        OnActivate(isActiveWindow());
    QWidget::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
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
    if (m_hooks.readMarkStep)
        m_hooks.readMarkStep();
}

void MainWindow::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_F1:
        if (m_currentBar)
            m_currentBar->PressLeft();
        return;
    case Qt::Key_F2:
        if (m_currentBar)
            m_currentBar->PressRight();
        return;
    case Qt::Key_Escape:
        BackKey();
        return;
    default:
        break;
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
        m_screens.OpenSelectedConversation();
        break;
    case ScreenState::ConversationView:
        m_screens.OpenSelectedMessage();
        break;
    case ScreenState::MessageView:
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_hooks.openAssociatedItems)
            m_hooks.openAssociatedItems();
        else if ((key == Qt::Key_Left || key == Qt::Key_Right) && m_hooks.stepMessage)
            m_hooks.stepMessage(key == Qt::Key_Left ? -1 : 1);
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

void MainWindow::FocusReplyBox()
{
    if (m_hooks.focusReplyBox)
        m_hooks.focusReplyBox();
    else if (m_children.replyBox)
        m_children.replyBox->setFocus();
}

bool MainWindow::ListKey(int controlId, QKeyEvent *key)
{
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (controlId == IDC_CONVERSATION_LIST && enter) {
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
        FocusReplyBox();
        return false;
    }
    if (key->key() == Qt::Key_Down && list->model()) {
        const int rows = list->model()->rowCount();
        if (rows > 0 && list->currentIndex().row() == rows - 1 && m_children.replyBox) {
            FocusReplyBox();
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
        if (mouse->position().y() > m_metrics.messageViewHeaderHeight && m_hooks.openAssociatedItems)
            m_hooks.openAssociatedItems();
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
    const QPixmap picture = LoadTransparentBitmap(m_metrics.screenClass == ScreenClass::Large ? 114 : 113);
    if (!picture.isNull())
        p.drawPixmap(client.width() / 2 - size / 2, client.height() / 2 - size / 2, picture);
    const QPixmap indicator = LoadTransparentBitmap(123);
    if (!indicator.isNull())
        p.drawPixmap(QPoint(client.width() / 2 - 33, client.height() - 20), indicator,
                     QRect(earlyFoldersLoading ? 0 : 66, 0, 66, 14));
    p.end();
    painter.drawPixmap(0, 0, buffer);
}

void MainWindow::PaintClient(QPainter &painter)
{
    const QRect area = m_client->rect();
    const ColorTheme &theme = m_context.settings.theme;
    switch (m_screens.State()) {
    case ScreenState::Loading:
        if (m_hooks.paintLoading)
            m_hooks.paintLoading(painter, area);
        else
            PaintLoading(painter);
        break;
    case ScreenState::ConversationView:
        painter.fillRect(area, ToColor(theme.backColor));
        if (m_hooks.paintConversationHeader)
            m_hooks.paintConversationHeader(painter, area);
        break;
    case ScreenState::MessageView:
        painter.fillRect(area, ToColor(theme.altBackColor));
        if (m_hooks.paintMessageView)
            m_hooks.paintMessageView(painter, area);
        break;
    case ScreenState::NewMessage:
        painter.fillRect(area, ToColor(theme.backColor));
        if (m_hooks.paintNewMessageHeader)
            m_hooks.paintNewMessageHeader(painter, area);
        break;
    case ScreenState::Main:
    case ScreenState::MailChooser:
        break;
    }
}

}  // namespace zv
