#pragma once
// The main window: the device's screen, a title strip, the client area holding the
// child windows of every screen, and the soft-key bar. Its event handlers do what the
// device's window procedure does: commands from the soft keys, keys per screen, the
// Back key, activation, layout, painting of the screens without child windows, the
// program's own messages (custom events with the same numbers) and the read-mark timer.
#include "render/layoutmetrics.h"
#include "render/programfonts.h"
#include "settings/settings.h"
#include "shell/childwindows.h"
#include "shell/commandline.h"
#include "shell/screens.h"
#include "shell/shellhooks.h"

#include <QBasicTimer>
#include <QMap>
#include <QWidget>
#include <functional>

class QLabel;
class QStackedWidget;

namespace zv {

class MessageBoxHost;
class SettingsStore;
class SoftKeyBar;
struct ModelTables;

// The program's own window messages.
inline constexpr int MSG_LOAD_COMPLETE = 1030;
inline constexpr int MSG_SHOW_MAIL_CHOOSER = 1033;
inline constexpr int MSG_OPEN_REQUEST = 1034;
inline constexpr int MSG_RESTORE_FOCUS = 1044;
inline constexpr int MSG_LOAD_PROGRESS = 1045;
inline constexpr int TIMER_READ_MARK = 1049;
inline constexpr int kReadMarkDelayMs = 2500;

/// What the main window works on; every piece outlives the window.
struct ShellContext {
    Settings &settings;         // the options in memory
    SettingsStore &store;       // where they are saved
    ModelTables &model;         // the conversations
    MessageBoxHost &boxes;      // message boxes (a recorder in tests)
    LaunchRequest &request;     // what this launch or a second one asks for
};

class MainWindow : public QWidget {
    Q_OBJECT
public:
    /// A window of `screen` pixels: creates soft-key bar 100 and makes it current.
    MainWindow(ShellContext context, QSize screen, QWidget *parent = nullptr);
    ~MainWindow() override;

    ShellContext &Context() { return m_context; }
    ShellHooks &Hooks() { return m_hooks; }
    Screens &ScreenMachine() { return m_screens; }
    ChildWindows &Children() { return m_children; }
    const LayoutMetrics &Metrics() const { return m_metrics; }
    const ProgramFonts &Fonts() const { return m_fonts; }
    QWidget *ClientArea() const { return m_client; }
    QSize ClientSize() const;
    /// The device screen's size (picks the screen class).
    QSize ScreenSize() const { return m_screen; }

    /// Creates the lists and message view (hidden).
    void CreateChildWindows();
    /// Puts `view` (a hidden child of the client area) in place of the message view
    /// made with the lists; the old one is deleted.
    void SetMessageView(QWidget *view);
    /// Creates the compose boxes (hidden); after the settings are loaded.
    void CreateComposeBoxes();
    /// Text colour of the compose boxes from the theme (the system's when it is light).
    void ApplyEditColours();
    /// (Re)creates the four fonts from the metrics and FONTHGT.
    void CreateFonts();
    /// Shows the bar of menu `menuId` (made on first use); an unknown menu shows
    /// "Error: Menu Creation Error." and keeps the current bar.
    void ShowSoftKeyBar(int menuId);
    /// The bar now shown (null before any).
    SoftKeyBar *CurrentBar() const { return m_currentBar; }
    /// Sets the title strip (and the desktop window title).
    void SetTitle(const QString &title);
    QString Title() const;
    /// Places every child window for the client size.
    void LayoutScreens();
    /// Focuses the current screen's control (Main, MailChooser, ConversationView only).
    void FocusCurrentScreen();
    /// Runs command `id`; false when no handler knows it.
    bool OnCommand(int id);
    /// The Back key, as the soft-key bars pass it to the window.
    void BackKey();
    /// Drops queued key presses and runs every other pending event.
    void DrainKeyMessages();
    /// Installs a handler for a command whose subsystem plugs in later.
    void SetCommandHandler(int id, std::function<void()> handler);
    /// Starts TIMER_READ_MARK now, or when the window is next activated.
    void StartReadMarkTimer();
    bool ReadMarkTimerActive() const { return m_readMark.isActive(); }
    /// Saves when options changed (then DIRTY) and closes the window.
    void SaveAndClose();
    /// The greying rules applied to `bar` before its popup opens.
    void ApplyMenuGreying(SoftKeyBar &bar);
    /// Handles activation (true) or deactivation (false).
    void OnActivate(bool active);
    /// Makes the window and its owned dialogs the front window.
    void BringToFront();

    bool settingsChanged = false;  // the Options dialog was closed with "Done"
    bool windowActive = true;      // 1 while the window is active
    bool readMarkPending = false;  // TIMER_READ_MARK asked for while inactive
    bool replyBoxHadFocus = false; // the reply box had the focus at deactivation
    bool sentItemsMissing = false; // the last load found no Sent Items (first-run notice)
    bool earlyFoldersLoading = true; // Inbox and Outbox still loading (left indicator frame)

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void PaintClient(QPainter &painter);
    void PaintLoading(QPainter &painter);
    void ScreenKey(int key);
    bool ListKey(int controlId, QKeyEvent *key);
    void FocusReplyBox();
    void ShowAbout();
    void WatchChild(QWidget *child);

    ShellContext m_context;
    ShellHooks m_hooks;
    LayoutMetrics m_metrics;
    ProgramFonts m_fonts;
    QSize m_screen;
    QLabel *m_title = nullptr;
    QWidget *m_client = nullptr;
    QStackedWidget *m_barArea = nullptr;
    QMap<int, SoftKeyBar *> m_bars;
    SoftKeyBar *m_currentBar = nullptr;
    ChildWindows m_children;
    Screens m_screens;
    QMap<int, std::function<void()>> m_commandHandlers;
    QBasicTimer m_readMark;
    bool m_firstResizeSeen = false;
};

}  // namespace zv
