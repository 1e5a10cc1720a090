#pragma once
// The main window: the device's screen, a title strip, the client area holding the
// child windows of every screen, and the soft-key bar. Its event handlers do what the
// device's window procedure does: commands from the soft keys, keys per screen, the
// Back key, activation, layout, painting of the screens without child windows, the
// program's own messages (custom events with the same numbers) and the read-mark timer.
// It calls the subsystems directly, through the ProgramSubsystems that owns it: the
// screens it paints itself are drawn by render/screenpainters.h, the lists are filled
// by its ConversationLists.
//
// The command table is OnCommand: a command whose subsystem has not landed is not in
// it (OnCommand answers false, and nothing happens).
#include "render/layoutmetrics.h"
#include "render/programfonts.h"
#include "shell/childwindows.h"
#include "shell/conversationlists.h"
#include "shell/deliveredtimes.h"
#include "shell/messageedits.h"
#include "shell/integrationrowactions.h"
#include "shell/optionsscreen.h"
#include "shell/screens.h"

#include <QBasicTimer>
#include <QMap>
#include <QWidget>

class QLabel;
class QStackedWidget;

namespace zv {

class ProgramSubsystems;
class SoftKeyBar;

// The program's own window messages.
inline constexpr int MSG_LOAD_COMPLETE = 1030;
inline constexpr int MSG_SHOW_MAIL_CHOOSER = 1033;
inline constexpr int MSG_OPEN_REQUEST = 1034;
inline constexpr int MSG_RESTORE_FOCUS = 1044;
inline constexpr int MSG_LOAD_PROGRESS = 1045;
inline constexpr int TIMER_READ_MARK = 1049;
inline constexpr int kReadMarkDelayMs = 2500;

class MainWindow : public QWidget {
    Q_OBJECT
public:
    /// A window of `screen` pixels over `program` (which outlives it): creates soft-key
    /// bar 100 and makes it current.
    MainWindow(ProgramSubsystems &program, QSize screen, QWidget *parent = nullptr);
    ~MainWindow() override;

    /// The subsystems the window works with.
    ProgramSubsystems &Program() { return m_program; }
    Screens &ScreenMachine() { return m_screens; }
    ConversationLists &Lists() { return m_lists; }
    MessageEdits &Edits() { return m_edits; }
    /// The Options screen (command 40009) and the system operations it is given.
    OptionsScreen &Options() { return m_options; }
    ChildWindows &Children() { return m_children; }
    const LayoutMetrics &Metrics() const { return m_metrics; }
    const ProgramFonts &Fonts() const { return m_fonts; }
    QWidget *ClientArea() const { return m_client; }
    QSize ClientSize() const;
    /// The device screen's size (picks the screen class).
    QSize ScreenSize() const { return m_screen; }

    /// Creates the lists and the message view (hidden) with their row painters; they
    /// draw with the program's drawing context, which is complete once the contacts
    /// application has started (ProgramSubsystems::StartContacts).
    void CreateChildWindows();
    /// Creates the compose boxes (hidden); after the settings are loaded.
    void CreateComposeBoxes();
    /// Text colour of the compose boxes from the theme (the system's when it is light),
    /// and the lists' own background (below their rows) in the theme's background colour.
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
    /// Asks for a contact and one of its numbers. When a conversation with them is
    /// listed, that row is selected and its conversation opened: false. Otherwise the
    /// choice becomes the recipient (a cancelled choice leaves it as it was), the new
    /// message box gets the focus: true.
    bool SetRecipient();
    /// On a new message, asks for the recipient as SetRecipient does, keeping the typed
    /// text; when the choice has a conversation, that opens with the text in its reply
    /// box (focused). Nothing on other screens; a cancelled choice returns to the box.
    void ChooseRecipientKeepingText();
    /// The keyboard family (-1 unknown) the contact chooser translates keys by.
    void SetKeyboardLayoutType(int type) { m_keyboardLayoutType = type; }
    int KeyboardLayoutType() const { return m_keyboardLayoutType; }
    /// The Back key, as the soft-key bars pass it to the window.
    void BackKey();
    /// Drops queued key presses and runs every other pending event.
    void DrainKeyMessages();
    /// Starts TIMER_READ_MARK now, or when the window is next activated.
    void StartReadMarkTimer();
    bool ReadMarkTimerActive() const { return m_readMark.isActive(); }
    /// True while the timer waits for the window to be active again.
    bool ReadMarkPending() const { return m_readMarkPending; }
    /// Stops TIMER_READ_MARK (and forgets one waiting for activation).
    void StopReadMarkTimer();
    /// The store changed the conversations: the open conversation is shown again with
    /// its last message selected (the single message only notes it for Back); a new
    /// message (`created`) also redraws the conversation list on Main and focuses it.
    void RefreshAfterStoreChange(bool created);
    /// The store's conversations were loaded again: the open conversation is found
    /// again by its contact and number; when it is gone, a conversation screen returns
    /// to Main; else, when `live`, it is shown again.
    void AfterReload(bool live);
    /// Saves when options changed (then DIRTY) and closes the window.
    void SaveAndClose();
    /// The Options dialog was closed with "Done": the next Exit saves the settings.
    void MarkSettingsChanged() { m_settingsChanged = true; }
    /// Saves the settings (and marks them dirty) when the Options changed them since
    /// the last save; on "Exit", the window's close and SIGTERM.
    void SaveChangedSettings();
    /// Whether the last full load found no Sent Items; the first-run notice at load
    /// completion depends on it. Set from the load thread before it reports completion.
    void SetSentItemsMissing(bool missing) { m_sentItemsMissing = missing; }
    /// The greying rules applied to `bar` before its popup opens.
    void ApplyMenuGreying(SoftKeyBar &bar);
    /// Handles activation (true) or deactivation (false).
    void OnActivate(bool active);
    /// Makes the window and its owned dialogs the front window.
    void BringToFront();
    /// Chooses the e-mail chooser's "Outlook Mail": the system Messaging program is
    /// started, and zvmailmon while the Messaging entry points to this program.
    void StartSystemMessaging();
    /// The phone numbers, e-mail and web addresses of the message on show, in the
    /// "Associated Items" dialog; the chosen one is called, written to or opened. False,
    /// showing nothing, without a current message or with no such word in it; true once
    /// the user closed the dialog.
    bool ShowAssociatedItems();

signals:
    /// Enter, or a tap below the header, in the single message: its associated items are
    /// asked for. The window answers with ShowAssociatedItems.
    void associatedItemsRequested();
    /// The system Messaging program was started for the chooser's "Outlook Mail".
    void systemMessagingRequested();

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
    void OpenAssociatedItems();
    /// A second launch's write request, read from the settings where it left it.
    void OpenHandedOverRequest();
    void ShowAbout();
    void SendReply();
    void SendNewMessage();
    void TypeRecipient();
    void NewMessageWithChoice();
    void ForwardMessage();
    void WatchChild(QWidget *child);
    void WatchMessageView();

    ProgramSubsystems &m_program;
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
    ConversationLists m_lists;
    MessageEdits m_edits;
    OptionsScreen m_options;
    IntegrationRowActions m_systemRows;  // the Options' two system rows, acting for real
    DeliveredTimes m_deliveredTimes;     // the single message's "Delivered:" time, per visit
    QBasicTimer m_readMark;
    bool m_firstResizeSeen = false;
    bool m_settingsChanged = false;     // the Options dialog was closed with "Done"
    bool m_discardSettingsChanges = false;  // closed by "Cancel": nothing is saved
    bool m_windowActive = true;         // while the window is active
    bool m_readMarkPending = false;     // TIMER_READ_MARK asked for while inactive
    bool m_replyBoxHadFocus = false;    // the reply box had the focus at deactivation
    bool m_sentItemsMissing = false;    // the last load found no Sent Items (first-run notice)
    bool m_earlyFoldersLoading = true;  // Inbox and Outbox still loading (left indicator frame)
    int m_keyboardLayoutType = -1;      // keyboard family for the contact chooser's keys
};

}  // namespace zv
