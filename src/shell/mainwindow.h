#pragma once
// The main window: the device's screen, a frame of a title strip, the client area
// holding the child windows of every screen, and the soft-key bar. It owns the parts
// that do the work, each given only what it uses: the client area paints the screens
// without child windows (ClientArea), the keys go through the KeyRouter, the menus'
// commands are a CommandTable (MakeCommands: a command whose subsystem has not landed
// is not in it, and OnCommand answers false), the recipient and send commands are the
// RecipientFlow, the ReadMarkTimer marks a shown conversation read. The window's own
// event handlers keep activation, close and the program's messages (custom events with
// the same numbers).
#include "layout/layoutmetrics.h"
#include "render/programfonts.h"
#include "shell/childwindows.h"
#include "shell/clientarea.h"
#include "shell/commandtable.h"
#include "shell/conversationlists.h"
#include "shell/messageedits.h"
#include "options/integrationrowactions.h"
#include "shell/keyrouter.h"
#include "shell/optionsscreen.h"
#include "shell/readmarktimer.h"
#include "shell/recipientflow.h"
#include "shell/screens.h"

#include <QMap>
#include <QWidget>

class QStackedWidget;

namespace zv {

class ProgramSubsystems;
class SoftKeyBar;
class TitleStrip;

// The program's own window messages.
inline constexpr int MSG_LOAD_COMPLETE = 1030;
inline constexpr int MSG_SHOW_MAIL_CHOOSER = 1033;
inline constexpr int MSG_OPEN_REQUEST = 1034;
inline constexpr int MSG_RESTORE_FOCUS = 1044;
inline constexpr int MSG_LOAD_PROGRESS = 1045;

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
    zv::ClientArea *ClientArea() const { return m_client; }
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
    /// The recipient and send commands (the contact chooser's keyboard family is set here).
    RecipientFlow &Recipients() { return m_recipients; }
    /// TIMER_READ_MARK, which the window tells of its activation.
    ReadMarkTimer &ReadMark() { return m_readMark; }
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
    /// The system Messaging program was started for the chooser's "Outlook Mail".
    void systemMessagingRequested();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    CommandTable MakeCommands();
    void InsertIntoComposeBox(bool emoticon);
    /// A second launch's write request, read from the settings where it left it.
    void OpenHandedOverRequest();
    void ShowAbout();
    void WatchMessageView();

    ProgramSubsystems &m_program;
    LayoutMetrics m_metrics;
    ProgramFonts m_fonts;
    QSize m_screen;
    TitleStrip *m_title = nullptr;
    QStackedWidget *m_barArea = nullptr;
    QMap<int, SoftKeyBar *> m_bars;
    SoftKeyBar *m_currentBar = nullptr;
    ChildWindows m_children;
    Screens m_screens;
    zv::ClientArea *m_client;            // child of the window, between title strip and bars
    ConversationLists m_lists;
    MessageEdits m_edits;
    ReadMarkTimer m_readMark;            // marks the shown conversation read
    OptionsScreen m_options;
    IntegrationRowActions m_systemRows;  // the Options' two system rows, acting for real
    KeyRouter m_keys;                    // keys of the window and its child windows
    RecipientFlow m_recipients;          // choosing the recipient, sending
    CommandTable m_commands;             // the soft-key menus' commands
    bool m_settingsChanged = false;     // the Options dialog was closed with "Done"
    bool m_discardSettingsChanges = false;  // closed by "Cancel": nothing is saved
    bool m_replyBoxHadFocus = false;    // the reply box had the focus at deactivation
    bool m_sentItemsMissing = false;    // the last load found no Sent Items (first-run notice)
};

}  // namespace zv
