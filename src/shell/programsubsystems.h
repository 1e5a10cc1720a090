#pragma once
// The program's subsystems, owned for the life of the process, and the steps that start
// and stop them: the settings, the conversation model, the contacts, the drawing context,
// grouping, the user-interface-thread bridge, the store connection and the main window.
// The App makes one before its instance check and runs the start-up and shutdown steps
// on it.
//
// Design notes
// 1. Ownership and order: every subsystem is declared after what it refers to (the order
//    they start in, but for the main window, which refers to everything and so comes
//    last): destruction, the reverse, never leaves a part pointing at a dead one. The
//    user-interface-thread bridge (uithreadbridge.h) comes before grouping, which
//    reports to it; the store connection (storeconnection.h), after grouping, holds
//    everything from logon to logoff. The parts made before the window (the bridge,
//    the list copy) are given it once it is made and lose it before it goes; the
//    bridge likewise the desktop notifier, from logon to logoff. The subsystems live in
//    the source file, so this header names them only.
// 2. Start-up steps, in the order App::Steps runs them:
//      at construction   registry, settings store (a second launch writes its request)
//      CreateMainWindow, LoadContacts, StartContacts, CreateFonts,
//      LogOnToStore (the store connection), LoadFolders (load thread)
//    Shutdown steps, in order: the store's reports closed (Objects().store.CloseReports),
//    LogOffStore, StopContacts, FreePictures, CloseWindow; each is harmless when already
//    run. The destructor runs them all (ShutDown), so a subsystem is never shut down
//    after it is gone.
// 3. Threads: the load thread runs LoadFolders (the store and the model, under the
//    model lock); the store's reports arrive on the store's thread (the store
//    connection's report handling, which also runs reloads there). What grouping, the
//    load and the reports tell the program goes to the user-interface-thread bridge on
//    those threads, which hands everything that touches a window to the user-interface
//    thread without waiting for it: those threads may hold the store, which the
//    user-interface thread may be waiting for (a send, a delete). Only the load's
//    completion is sent and waited for (loadthread.h), after the store was released.
// 4. Shutdown order: the reports are closed first (a report being handled is waited
//    for), then the load thread is waited for (App), then the store and the rest go.
#include "shell/programobjects.h"

#include <QSize>
#include <memory>

namespace zv {

class DeviceFolder;
class FaultPlan;
class MainWindow;
class MessageBoxHost;
struct LaunchRequest;
struct SettingChangeNotice;

class ProgramSubsystems final {
public:
    /// Opens the device's registry and settings store (a damaged registry leaves them
    /// closed: the settings keep their defaults). Everything given must outlive this.
    ProgramSubsystems(const DeviceFolder &device, FaultPlan &faults, MessageBoxHost &boxes,
                      LaunchRequest &request);
    /// Runs ShutDown.
    ~ProgramSubsystems();
    ProgramSubsystems(const ProgramSubsystems &) = delete;
    ProgramSubsystems &operator=(const ProgramSubsystems &) = delete;

    /// A fault plan that offers the fault points of every layer the program uses.
    static FaultPlan MakeFaultPlan();

    /// Start-up: the main window of `screen` pixels, with bar 100 current, of X11 class
    /// "ZorvexClass" on an X display (so the Messaging key can activate it); from here on
    /// setting-change broadcasts of other processes are picked up. Once.
    MainWindow &CreateMainWindow(QSize screen);
    /// Start-up: reads the contacts table; its failure texts are shown over the window.
    /// From here to StopContacts a change of the contacts volume by another process
    /// reads the table again and matches the conversations to it (contactswatcher.h).
    void LoadContacts();
    /// Start-up: the contacts application, its icon lists, and the drawing context for
    /// the window's screen (made even when the application cannot start).
    void StartContacts();
    /// Start-up: the drawing fonts for FONTHGT, after the settings are loaded.
    void CreateFonts();
    /// Start-up: logs on to the store (StoreConnection::LogOn, over the window; failure
    /// texts are shown and the program runs on without messages); a chosen desktop notice
    /// brings the window to the front on its conversation.
    void LogOnToStore();
    /// The full load, on the load thread: the conversations into the model and the
    /// list, progress and failure texts to the window, and whether Sent Items were
    /// missing. Nothing before LogOnToStore or without a window.
    void LoadFolders();

    /// Shutdown: closes the store's reports, then releases the store connection's parts.
    /// Harmless when already run.
    void LogOffStore();
    /// Shutdown: logs off the contacts application and frees its icon lists.
    void StopContacts();
    /// Shutdown: the drawing pictures and icon lists.
    void FreePictures();
    /// Shutdown: the main window (its fonts and soft-key bars with it).
    void CloseWindow();
    /// Every shutdown step, in order; each is harmless when already run.
    void ShutDown();

    /// Another process broadcast a setting change (settingchange.h): the two options
    /// kept in the system's keys are read again (ours are ignored: after our own
    /// change the in-memory option keeps what the user chose, even when the write failed).
    void OnSettingChange(const SettingChangeNotice &notice);

    /// The main window; null before CreateMainWindow and after CloseWindow.
    MainWindow *Window() const;
    /// The long-lived objects by reference, for App's own steps, tests and benchmarks;
    /// the store connection's parts are null outside logon to logoff.
    ProgramObjects Objects();

private:
    struct Parts;
    static void ReloadContacts(Parts &p);
    std::unique_ptr<Parts> m_parts;  // every subsystem, in the order of design note 1
};

}  // namespace zv
