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
// 2. Start-up steps, in the order App::Steps runs them (each step of App that is the
//    subsystems' work is one member here; App does the rest on the window):
//      at construction   registry, settings store (a second launch writes its request
//                        with WriteHandOverRequest)
//      CreateMainWindow, ApplyLargeScreenMetrics, DetermineKeyboardLayout, LoadContacts,
//      StartContacts, ReadHandOverRequest, LoadSettings, LoadQuickTexts,
//      CloseSystemMessaging, CreateFonts, LogOnToStore (the store connection),
//      ShowStoredList, LoadFolders (load thread)
//    Shutdown steps, in order: CloseStoreReports (before App waits for the load
//    thread), WriteStoredList, ShutDown (the store logged off, the contacts stopped,
//    the pictures freed, the window closed); each is harmless when already run. The
//    destructor runs ShutDown, so a subsystem is never shut down after it is gone; it
//    does not write the list copy, which only a program that started writes.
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

    /// A second launch, before it hands its request over: stores the request's
    /// recipients and body for the running copy to read; false when either cannot be
    /// written (a value already written stays).
    bool WriteHandOverRequest(const LaunchRequest &request);

    /// Start-up: the main window of `screen` pixels, with bar 100 current, of X11 class
    /// "ZorvexClass" on an X display (so the Messaging key can activate it); from here on
    /// setting-change broadcasts of other processes are picked up. Once.
    MainWindow &CreateMainWindow(QSize screen);
    /// Start-up: the default message font height becomes the window's large-screen
    /// default. Nothing without a window.
    void ApplyLargeScreenMetrics();
    /// Start-up: the keyboard family from the device's OEM information, handed to the
    /// window's recipient flow when there is a window; -1 when no family matches (also
    /// when the registry is closed).
    int DetermineKeyboardLayout();
    /// Start-up: notes the contacts' stamp for the list copy, then reads the contacts
    /// table; its failure texts are shown over the window. From here to the shutdown a
    /// change of the contacts volume by another process reads the table again and
    /// matches the conversations to it (contactswatcher.h).
    void LoadContacts();
    /// Start-up: the contacts application, its icon lists, and the drawing context for
    /// the window's screen (made even when the application cannot start).
    void StartContacts();
    /// Start-up: the request a second launch stored (WriteHandOverRequest) as this
    /// launch's own: empty texts when none was stored or the registry is closed.
    LaunchRequest ReadHandOverRequest();
    /// Start-up: the options from the registry (SettingsStore::LoadSettings: what is
    /// missing or out of range keeps its default); nothing is written back.
    void LoadSettings();
    /// Start-up: the user's quick texts from their file (the defaults when there is none;
    /// a file that cannot be read leaves the list empty and refusing changes).
    void LoadQuickTexts();
    /// Start-up: asks the system Messaging program's window to close, only when the
    /// Messaging key points at this program; nothing when no such window is found.
    void CloseSystemMessaging();
    /// Start-up: the drawing fonts for FONTHGT, after the settings are loaded.
    void CreateFonts();
    /// Start-up: logs on to the store (StoreConnection::LogOn, over the window; failure
    /// texts are shown and the program runs on without messages); a chosen desktop notice
    /// brings the window to the front on its conversation.
    void LogOnToStore();
    /// Start-up, before the load thread: the list copy stored at the last exit is shown
    /// when nothing changed since; otherwise nothing happens (the loading screen stays).
    void ShowStoredList();
    /// The full load, on the load thread: the conversations into the model and the
    /// list, progress and failure texts to the window, and whether Sent Items were
    /// missing. Nothing before LogOnToStore or without a window.
    void LoadFolders();

    /// Shutdown, before the load thread is waited for: the store's reports stop (one
    /// being handled is finished first). Harmless when never logged on.
    void CloseStoreReports();
    /// Shutdown: writes the list copy as the list is at exit (nothing when the load did
    /// not complete; a failed write leaves the old copy, which its stamps then reject).
    void WriteStoredList();
    /// Shutdown: logs off the store and the contacts application, frees the drawing
    /// pictures and icon lists and closes the main window (its fonts and soft-key bars
    /// with it), in that order; each part harmless when already stopped.
    void ShutDown();

    /// Another process broadcast a setting change (settingchange.h): the two options
    /// kept in the system's keys are read again (ours are ignored: after our own
    /// change the in-memory option keeps what the user chose, even when the write failed).
    void OnSettingChange(const SettingChangeNotice &notice);

    /// The main window; null before CreateMainWindow and after ShutDown.
    MainWindow *Window() const;
    /// The long-lived objects by reference, for tests and benchmarks only (the program
    /// runs the named steps above); the store connection's parts are null outside logon
    /// to logoff.
    ProgramObjects Objects();

private:
    struct Parts;
    static void ReloadContacts(Parts &p);
    void LogOffStore();
    void StopContacts();
    void FreePictures();
    void CloseWindow();
    std::unique_ptr<Parts> m_parts;  // every subsystem, in the order of design note 1
};

}  // namespace zv
