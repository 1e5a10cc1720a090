/*
 * Routes key presses of the main window and its child widgets. Watch installs this object as an
 * event filter on each child and on a list's viewport. eventFilter maps a viewport back to its
 * list, sends F1, F2 and Escape to WindowKey, and sends other keys to ListKey by control id.
 * WindowKey tries the shown soft-key bar first, then Back, then the current screen's action, but
 * only when no visible child holds the focus. Opening a conversation goes through
 * SnapshotStart::Defer, so it waits while the list copy stands in.
 */
#include "shell/keyrouter.h"

#include "compose/composebox.h"
#include "render/softkeybar.h"
#include "resources/controlids.h"
#include "shell/childwindows.h"
#include "shell/conversationlists.h"
#include "shell/screens.h"
#include "shell/snapshotstart.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QListView>

namespace zv {
namespace {

bool IsDescendantOf(const QWidget *widget, const QWidget *ancestor)
{
    // The chain starts at the widget itself, so a widget counts as its own descendant.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w == ancestor)
            return true;
    }
    return false;
}

// Eats key presses while installed (DrainKeyMessages).
class KeyEater : public QObject {
public:
    // Returning true drops the event. Only key presses, releases and shortcut overrides are
    // dropped, and every other event goes on.
    bool eventFilter(QObject *, QEvent *event) override
    {
        const QEvent::Type t = event->type();
        return t == QEvent::KeyPress || t == QEvent::KeyRelease || t == QEvent::ShortcutOverride;
    }
};

bool IsEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

// m_shownBar is bound to the caller's pointer itself, so a later change of the shown bar is seen
// here.
KeyRouter::KeyRouter(QWidget &window, SoftKeyBar *const &shownBar, Screens &screens, ConversationLists &lists,
                     ChildWindows &children, SnapshotStart &listCopy)
    : m_window(window), m_shownBar(shownBar), m_screens(screens), m_lists(lists), m_children(children),
      m_listCopy(listCopy)
{
}

// When Defer returns false the conversation opens at once; otherwise the call is left with Defer.
void KeyRouter::OpenSelectedConversation()
{
    // List copy: the stored list has no model behind it yet; the key waits for the load.
    if (!m_listCopy.Defer([this] { m_screens.OpenSelectedConversation(); }))
        m_screens.OpenSelectedConversation();
}

void KeyRouter::Watch(QWidget *child)
{
    if (!child)
        return;
    child->installEventFilter(this);
    // The viewport gets its own filter because events can reach it directly; eventFilter maps it
    // back to its list.
    if (auto *view = qobject_cast<QAbstractScrollArea *>(child))
        view->viewport()->installEventFilter(this);
}

void KeyRouter::WindowKey(QKeyEvent *event)
{
    // The soft keys are tried first, so F1 and F2 work even while a child has the focus.
    if (SoftKeyBar::PressSoftKey(m_shownBar, event->key()))
        return;
    if (event->key() == Qt::Key_Escape) {
        BackKey();
        return;
    }
    // Keys that a child passed on are not the window's own.
    QWidget *focus = m_window.focusWidget();
    if (focus && focus != &m_window && focus->isVisible() && IsDescendantOf(focus, &m_window))
        return;
    ScreenKey(event->key());
}

void KeyRouter::BackKey()
{
    QWidget *focus = m_window.focusWidget();
    // The cast holds because focus equals one of the two compose boxes.
    if (focus && (focus == m_children.replyBox || focus == m_children.newMessageBox)) {
        static_cast<ComposeBox *>(focus)->BackKey();
        return;
    }
    if (m_screens.State() == ScreenState::ConversationView)
        m_screens.ShowMainScreen();
    else if (m_screens.State() == ScreenState::MessageView)
        m_screens.BackToConversation();
    // Keys queued before the screen changed would otherwise reach the new screen.
    DrainKeyMessages();
}

void KeyRouter::DrainKeyMessages()
{
    KeyEater eater;
    // Installing the filter on the application catches every object's key events while
    // processEvents runs everything else that is pending. The filter is removed before the local
    // eater goes out of scope.
    qApp->installEventFilter(&eater);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&eater);
}

void KeyRouter::ChooseMailProgramOrClose()
{
    if (!m_screens.ChooseMailProgram())
        m_window.close();  // the close saves what the Options changed
}

void KeyRouter::ScreenKey(int key)
{
    switch (m_screens.State()) {
    case ScreenState::Main:
        OpenSelectedConversation();
        break;
    case ScreenState::ConversationView:
        m_screens.OpenSelectedMessage();
        break;
    case ScreenState::MessageView:
        // On the single message only Enter, Left and Right do anything; other keys are ignored.
        if (IsEnter(key))
            emit associatedItemsRequested();
        else if (key == Qt::Key_Left)
            m_lists.ShowPreviousMessage();
        else if (key == Qt::Key_Right)
            m_lists.ShowNextMessage();
        break;
    case ScreenState::MailChooser:
        ChooseMailProgramOrClose();
        break;
    case ScreenState::NewMessage:
        if (m_children.newMessageBox)
            m_children.newMessageBox->setFocus();
        break;
    case ScreenState::Loading:
        break;
    }
}

// Returns true when the key is used up, which stops the event. False lets the list handle it as
// usual.
bool KeyRouter::ListKey(int controlId, QKeyEvent *key)
{
    const bool enter = IsEnter(key->key());
    if (controlId == IDC_CONVERSATION_LIST && enter) {
        OpenSelectedConversation();
        return true;
    }
    if (controlId == IDC_MAIL_CHOOSER_LIST && enter) {
        ChooseMailProgramOrClose();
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
        // This applies only on the last row and only when a reply box exists; otherwise Down goes
        // on to the list.
        if (rows > 0 && list->currentIndex().row() == rows - 1 && m_children.replyBox) {
            m_lists.FocusReplyBox();
            return true;
        }
    }
    return false;
}

bool KeyRouter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    QWidget *widget = qobject_cast<QWidget *>(watched);
    // A negative control id marks a widget that is not a control itself, such as a list's
    // viewport, so its parent's id is used.
    if (widget && widget->parentWidget() && ChildWindowFactory::ControlId(widget) < 0)
        widget = widget->parentWidget();  // a list's viewport
    // These three are always used up here, whatever widget has the focus.
    switch (key->key()) {
    case Qt::Key_F1:
    case Qt::Key_F2:
    case Qt::Key_Escape:
        WindowKey(key);
        return true;
    default:
        return ListKey(ChildWindowFactory::ControlId(widget), key);
    }
}

}  // namespace zv
