#pragma once
// The program's subsystems, owned for the life of the process: the settings, the
// conversation model, the contacts, the drawing context, grouping, the store session
// with its folder loader, and the main window. The App makes one before its instance
// check and runs the start-up and shutdown steps on it; the main window, the screen
// machine and the lists reach every subsystem through it.
//
// Design notes
// 1. Every member is declared after what it refers to (the order the subsystems start
//    in, but for the main window, which refers to everything and so comes last):
//    destruction, the reverse, never leaves a part pointing at a dead one.
// 2. Start-up steps, in the order App::Steps runs them:
//      at construction   registry, settings store (a second launch writes its request)
//      CreateMainWindow, LoadContacts, StartContacts, CreateFonts,
//      LogOnToStore (store session, then the folder loader), LoadFolders (load thread)
//    Shutdown steps, in order: LogOffStore, StopContacts, FreePictures, CloseWindow;
//    each is harmless when already run. The destructor runs them all (ShutDown), so a
//    subsystem is never shut down after it is gone.
// 3. Threads: the load thread runs LoadFolders (the store and the model, under the
//    model lock); the store's reports arrive on the store's thread (StoreNotifications,
//    which also runs reloads there). What grouping, the load and the reports tell the
//    program arrives here through GroupingListener, LoaderListener and
//    StoreChangeListener, on those threads; everything that touches a window (filling
//    the lists, message boxes, the wait cursor, the screens) is handed to the
//    user-interface thread without waiting for it: those threads may hold the store,
//    which the user-interface thread may be waiting for (a send, a delete). Only the
//    load's completion is sent and waited for, after the store was released.
// 4. Shutdown order: the reports are closed first (a report being handled is waited
//    for), then the load thread is waited for (App), then the store and the rest go.
#include "compose/quicktextlist.h"
#include "contacts/contactsconnection.h"
#include "contacts/contacttable.h"
#include "model/conversationgrouper.h"
#include "model/groupinglistener.h"
#include "model/modeltables.h"
#include "platform/core/devicefolder.h"
#include "platform/core/faultplan.h"
#include "platform/launcher/launcher.h"
#include "platform/mapi/mapiadvisesink.h"
#include "platform/registry/registry.h"
#include "platform/registry/settingchange.h"
#include "platform/ui/postingboxhost.h"
#include "platform/windows/windowsystem.h"
#include "render/rendercontext.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"
#include "settings/systemintegration.h"
#include "shell/commandline.h"
#include "store/loaderlistener.h"
#include "store/storechangelistener.h"

#include <QByteArray>
#include <QSet>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>

class QDBusConnection;

namespace zv {

class ContactsApp;
class FolderLoader;
class MainWindow;
class MessageComposer;
class MessagingRunner;
class DesktopNotifier;
class MessageSender;
class SettingChangeWatcher;
class SnapshotStart;
class StoreNotifications;
class StoreSession;

class ProgramSubsystems final : private GroupingListener, private LoaderListener, private StoreChangeListener {
public:
    /// Opens the device's registry and settings store (a damaged registry leaves them
    /// closed: the settings keep their defaults). Everything given must outlive this.
    ProgramSubsystems(const DeviceFolder &device, FaultPlan &faults, MessageBoxHost &boxes,
                      LaunchRequest &request);
    /// Runs ShutDown.
    ~ProgramSubsystems() override;
    ProgramSubsystems(const ProgramSubsystems &) = delete;
    ProgramSubsystems &operator=(const ProgramSubsystems &) = delete;

    /// A fault plan that offers the fault points of every layer the program uses.
    static FaultPlan MakeFaultPlan();

    /// Start-up: the main window of `screen` pixels, with bar 100 current, of X11 class
    /// "ZorvexClass" on an X display (so the Messaging key can activate it); from here on
    /// setting-change broadcasts of other processes are picked up. Once.
    MainWindow &CreateMainWindow(QSize screen);
    /// Start-up: reads the contacts table; its failure texts are shown over the window.
    void LoadContacts();
    /// Start-up: the contacts application, its icon lists, and the drawing context for
    /// the window's screen (made even when the application cannot start).
    void StartContacts();
    /// Start-up: the drawing fonts for FONTHGT, after the settings are loaded.
    void CreateFonts();
    /// Start-up: starts the device's messaging service on a thread of its own (it works
    /// unless another runner, such as `zvdevice messaging`, has the device), logs on to
    /// the store (failure texts are shown; the program runs on without messages) and
    /// makes the folder loader, the sender, the composer and the report handling. On a
    /// read-only device (store or registry) the read-only text is shown once here.
    void LogOnToStore();
    /// Before LogOnToStore: the desktop notices of arriving texts go to the notification
    /// service on `bus` instead of the session bus (tests give a bus of their own). A
    /// disconnected `bus` shows none; given after LogOnToStore it counts from the next logon.
    void UseNotificationBus(const QDBusConnection &bus);
    /// The full load, on the load thread: the conversations into the model and the
    /// list, progress and failure texts to the window, and whether Sent Items were
    /// missing. Nothing before LogOnToStore or without a window.
    void LoadFolders();

    /// Shutdown: the store's reports are no longer handled; returns once a report being
    /// handled has finished. Harmless when already run.
    void CloseStoreReports();
    /// Shutdown: closes the store's reports, then releases the session, the loader and
    /// the sender.
    void LogOffStore();
    /// Shutdown: logs off the contacts application and frees its icon lists.
    void StopContacts();
    /// Shutdown: the drawing pictures and icon lists.
    void FreePictures();
    /// Shutdown: the main window (its fonts and soft-key bars with it).
    void CloseWindow();
    /// Every shutdown step, in order; each is harmless when already run.
    void ShutDown();

    MessageBoxHost &Boxes() { return m_boxes; }
    FaultPlan &Faults() { return m_faults; }
    /// What this launch, or a later one handed over, asks for.
    LaunchRequest &Request() { return m_request; }
    const DeviceFolder &Device() const { return m_device; }
    Registry &DeviceRegistry() { return m_registry; }
    /// Starts the device's programs (browser, mail, dialler, Messaging) from the program
    /// table in the device registry.
    Launcher &Programs() { return m_launcher; }
    SettingsStore &SettingsStorage() { return m_settingsStore; }
    /// The device's Messaging entry, sent notice and Messaging program.
    SystemIntegration &Integration() { return m_integration; }
    /// Another process broadcast a setting change (settingchange.h): the two options
    /// kept in the system's keys are read again (ours are ignored: after our own
    /// change the in-memory option keeps what the user chose, even when the write failed).
    void OnSettingChange(const SettingChangeNotice &notice);
    Settings &CurrentSettings() { return m_settings; }
    /// The quick texts (textinfo.dat in the device folder); empty until loaded at start-up.
    QuickTextList &QuickTexts() { return m_quickTexts; }
    ModelTables &Model() { return m_model; }
    const ContactTable &Contacts() const { return m_contacts; }
    /// The contacts application; null before StartContacts or when it could not start.
    ContactsApp *ContactsApplication() const { return m_connection.app.get(); }
    const RenderContext &Drawing() const { return m_render; }
    ConversationGrouper &Grouper() { return m_grouper; }
    /// The store session; null before LogOnToStore and after LogOffStore.
    StoreSession *Session() const { return m_session.get(); }
    /// The folder loader; null before LogOnToStore.
    FolderLoader *Loader() const { return m_loader.get(); }
    /// Writes and submits messages; null before LogOnToStore.
    MessageSender *Sender() const { return m_sender.get(); }
    /// The send commands of the compose boxes; null before LogOnToStore.
    MessageComposer *Composer() const { return m_composer.get(); }
    /// The desktop notices of arriving texts and of texts that could not be sent; null
    /// before LogOnToStore and after LogOffStore.
    DesktopNotifier *Notifier() const { return m_notifier.get(); }
    /// The main window; null before CreateMainWindow and after CloseWindow.
    MainWindow *Window() const { return m_window.get(); }
    /// List copy: the stored copy of the conversation list that a start shows before the
    /// load completes (snapshotstart.h).
    SnapshotStart &ListCopy() { return *m_listCopy; }

private:
    // GroupingListener
    void ConversationListChanged() override;
    void WaitCursor(bool on) override;
    // LoaderListener
    void LoadProgress() override;
    void ConversationsLoaded() override;
    QWidget *WarningOwner() const override;
    // StoreChangeListener
    void StoreMessageArrived() override;
    void MessageReceived(const QString &name, const QString &number, const QString &body) override;
    void ConversationsRefreshed(bool created) override;
    void SendFailed(const QByteArray &entry, const QString &name, const QString &number,
                    const QString &reason) override;
    void SentItemsReached(bool sendWasInProgress) override;
    void ConversationsReloaded(bool live) override;
    /// Hands a store report to the notifications, unless reports are closed.
    void OnStoreReports(uint32_t count, const mapi::Notification *notifications);

    /// Runs `work` on the window's thread: at once when already there (or when there is
    /// no window), else waiting for it (`wait`) or queued behind earlier work.
    void OnUiThread(std::function<void()> work, bool wait);
    void FillConversationListLater();

    const DeviceFolder m_device;              // the device folder
    FaultPlan &m_faults;                      // failures planted by tests
    MessageBoxHost &m_boxes;                  // message boxes (a recorder in tests)
    PostingBoxHost m_postedBoxes{m_boxes};    // the store's and the load's failure texts, from any thread
    LaunchRequest &m_request;                 // what this launch asks for
    Registry m_registry;                      // registry.db
    Launcher m_launcher;                      // the device's programs, from m_registry
    WindowSystem m_windows;                   // other programs' windows on $DISPLAY
    SystemIntegration m_integration;          // Messaging entry, sent notice, tmail.exe
    SettingsStore m_settingsStore;            // the settings key in it
    Settings m_settings;                      // the options in memory
    QuickTextList m_quickTexts;               // the user's quick texts
    ModelTables m_model;                      // the conversations
    QString m_volumePath;                     // pim.vol of the device
    ContactTable m_contacts;                  // read once at start-up
    ContactsConnection m_connection;          // contacts application and icon lists
    RenderContext m_render;                   // fonts, pictures and icons for drawing
    ConversationGrouper m_grouper;            // messages into conversations
    std::unique_ptr<MessagingRunner> m_messaging;  // the device's messaging service, from logon to logoff
    std::unique_ptr<StoreSession> m_session;  // from logon to logoff
    std::unique_ptr<FolderLoader> m_loader;   // made at logon
    std::unique_ptr<MessageSender> m_sender;  // made at logon: writes and submits messages
    std::unique_ptr<MessageComposer> m_composer;  // made at logon: the compose boxes' commands
    std::unique_ptr<QDBusConnection> m_notificationBus;  // given before logon; null: the session bus
    std::unique_ptr<DesktopNotifier> m_notifier;  // made at logon: desktop notices of arriving texts
    QSet<QByteArray> m_notSentNoticed;        // messages whose failed send had its notice; UI thread
    std::unique_ptr<StoreNotifications> m_notifications;  // made at logon: the store's reports
    std::mutex m_reportsGate;                 // held while a report is handled and to close them
    bool m_reportsOpen = false;               // reports are handled; under m_reportsGate
    std::unique_ptr<SettingChangeWatcher> m_settingWatcher;  // from the main window on
    std::unique_ptr<SnapshotStart> m_listCopy;  // list copy: the stored list at start, kept up to date
    std::unique_ptr<MainWindow> m_window;     // the screen; refers to all of the above
};

}  // namespace zv
