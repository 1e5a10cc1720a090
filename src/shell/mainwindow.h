#pragma once
// The main window: the device's screen, a frame of a title strip, the client area
// holding the child windows of every screen, and the soft-key bars. It makes the parts
// that do the work, each given only the objects it uses (from the WindowSubsystems the
// window is made with, in the constructor, and nowhere else): the screens (Screens), the
// lists (ConversationLists), the edits of stored messages (MessageEdits), the Options
// (OptionsScreen), the client area's painting (ClientArea), the keys (KeyRouter), the
// bars (SoftKeyBars), the menus' commands (CommandTable, built by MakeCommands: a command
// whose subsystem has not landed is not in it, and OnCommand answers false), the
// recipient and send commands (RecipientFlow), the associated items of a message, and
// the ReadMarkTimer. A part that asks the frame for something (the title, a bar, the
// layout, fonts, compose boxes) is given it as a ScreenFrame. The window's own event
// handlers keep activation, close and the program's messages (custom events with the
// same numbers).
#include "layout/layoutmetrics.h"
#include "render/programfonts.h"
#include "shell/associateditemscommand.h"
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
#include "shell/screenframe.h"
#include "shell/screens.h"
#include "shell/shellparts.h"
#include "shell/softkeybars.h"
#include "shell/windowsubsystems.h"

#include <QWidget>

namespace zv {

class QuickTextList;
class SettingsStore;
class SnapshotStart;
class SystemIntegration;
class TitleStrip;

// The program's own window messages.
inline constexpr int MSG_LOAD_COMPLETE = 1030;
inline constexpr int MSG_SHOW_MAIL_CHOOSER = 1033;
inline constexpr int MSG_OPEN_REQUEST = 1034;
inline constexpr int MSG_RESTORE_FOCUS = 1044;
inline constexpr int MSG_LOAD_PROGRESS = 1045;

class MainWindow : public QWidget, public ScreenFrame {
    Q_OBJECT
public:
    /// A window of `screen` pixels over the subsystems it is given (which outlive it):
    /// creates soft-key bar 100 and makes it current.
    MainWindow(WindowSubsystems subsystems, QSize screen, QWidget *parent = nullptr);
    ~MainWindow() override;

    /// Creates the lists and the message view (hidden) with their row painters; they
    /// draw with the program's drawing context, which is complete once the contacts
    /// application has started.
    void CreateChildWindows();
    /// ScreenFrame: the compose boxes (a start-up step, after the settings are loaded).
    void CreateComposeBoxes() override;
    /// ScreenFrame: the four fonts (a start-up step, and after "Message Font Height").
    void CreateFonts() override;
    /// Runs command `id`; false when no handler knows it.
    bool OnCommand(int id);
    /// Handles activation (true) or deactivation (false).
    void OnActivate(bool active);
    /// Makes the window and its owned dialogs the front window.
    void BringToFront();
    /// The window's parts, for start-up, the store's reports and tests.
    ShellParts Parts();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // ScreenFrame
    void SetTitle(const QString &title) override;
    void ShowSoftKeyBar(int menuId) override;
    void LayoutScreens() override;

    QSize ClientSize() const;
    CommandTable MakeCommands();
    void InsertIntoComposeBox(bool emoticon);
    /// A second launch's write request, read from the settings where it left it.
    void OpenHandedOverRequest();
    void ShowAbout();
    /// Chooses the e-mail chooser's "Outlook Mail": the system Messaging program is
    /// started, and zvmailmon while the Messaging entry points to this program.
    void StartSystemMessaging();
    void WatchMessageView();

    LayoutMetrics m_metrics;
    ProgramFonts m_fonts;
    QSize m_screen;
    // What the window itself uses of the program's subsystems.
    ModelTables &m_model;
    const RenderContext &m_drawing;
    Settings &m_settings;
    SettingsStore &m_settingsStore;
    MessageBoxHost &m_boxes;
    FaultPlan &m_faults;
    QuickTextList &m_quickTexts;
    SnapshotStart &m_listCopy;
    SystemIntegration &m_integration;
    TitleStrip *m_title = nullptr;
    ChildWindows m_children;
    zv::ClientArea *m_client;            // child of the window, between title strip and bars
    Screens m_screens;
    ConversationLists m_lists;
    MessageEdits m_edits;
    ReadMarkTimer m_readMark;            // marks the shown conversation read
    OptionsScreen m_options;
    IntegrationRowActions m_systemRows;  // the Options' two system rows, acting for real
    SoftKeyBars m_bars;                  // below the client area
    KeyRouter m_keys;                    // keys of the window and its child windows
    RecipientFlow m_recipients;          // choosing the recipient, sending
    AssociatedItemsCommand m_associatedItems;
    CommandTable m_commands;             // the soft-key menus' commands
    bool m_discardSettingsChanges = false;  // closed by "Cancel": nothing is saved
    bool m_replyBoxHadFocus = false;    // the reply box had the focus at deactivation
};

}  // namespace zv
