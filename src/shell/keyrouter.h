#pragma once
// Where a key goes. F1 and F2 are the soft keys of the bar on show and Escape is the
// Back key, wherever the focus is; Enter and the arrows of the lists open and move as
// each screen says; a key the window itself receives (no child has the focus) acts on
// the screen shown.
//
//   key                 focus                       what happens
//   F1, F2              anywhere                    the shown bar's soft key
//   Escape (Back)       a compose box               deletes the character before the caret
//                       elsewhere                   ConversationView -> Main, MessageView ->
//                                                   ConversationView; queued keys dropped
//   Enter               conversation list           the conversation opens
//                       e-mail chooser              the choice is acted on (or the window closes)
//                       message list                the message opens
//   Left, Right         message list                the reply box takes the focus
//   Down on last row    message list                the reply box takes the focus
//   any                 the window (MessageView)    Enter: associated items; Left/Right: the
//                                                   message before/after
#include <QObject>

class QKeyEvent;
class QWidget;

namespace zv {

struct ChildWindows;
class ConversationLists;
class Screens;
class SnapshotStart;
class SoftKeyBar;

class KeyRouter : public QObject {
    Q_OBJECT
public:
    /// Routes the keys of `window` and its child windows; `shownBar` is the soft-key
    /// bars' pointer to the bar on show (SoftKeyBars::Current); while `listCopy` shows the stored list, opening a
    /// conversation waits for the load. Everything given outlives this.
    KeyRouter(QWidget &window, SoftKeyBar *const &shownBar, Screens &screens, ConversationLists &lists,
              ChildWindows &children, SnapshotStart &listCopy);

    /// Watches the keys of `child` (and its viewport, for a list); nothing for null.
    void Watch(QWidget *child);
    /// A key the window received itself.
    void WindowKey(QKeyEvent *event);
    /// The Back key, as the soft-key bars pass it to the window.
    void BackKey();
    /// Drops queued key presses and runs every other pending event.
    static void DrainKeyMessages();

signals:
    /// Enter in the single message: its associated items are asked for.
    void associatedItemsRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ScreenKey(int key);
    bool ListKey(int controlId, QKeyEvent *key);
    void ChooseMailProgramOrClose();
    void OpenSelectedConversation();

    QWidget &m_window;
    SoftKeyBar *const &m_shownBar;
    Screens &m_screens;
    ConversationLists &m_lists;
    ChildWindows &m_children;
    SnapshotStart &m_listCopy;
};

}  // namespace zv
