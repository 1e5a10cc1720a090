#pragma once
// The program from start to exit, as an explicit ordered list of steps.
//
// Before anything else a device folder that is missing or holds none of the device
// files is made into an empty device (a first start on a new phone).
//
// Start-up, in this order (a failing step ends start-up with an error exit code):
//   instance check (a second launch hands its request over and ends: 0 when the
//   running copy took it, -1 when it was refused or not answered; the running copy
//   listens on the hand-over channel from here on), then the named steps
//   of Steps(): load the title, create the main window (bar 100), apply the
//   large-screen metrics, determine the keyboard layout, read the contacts, show the
//   main window, create the child windows (then the contacts application and the
//   drawing context), let hand-overs reach the window, load the settings, load the
//   quick texts, close the system Messaging window, create the compose boxes, create
//   the fonts, log on to the store, show the stored conversation list, start the load
//   thread.
// Each step calls the subsystem that does it directly, through the ProgramSubsystems
// this App owns.
// Shutdown, after the event loop: the store's reports closed, load thread joined, list
// copy written, hand-over channel, store session, contacts application, fonts and
// pictures, soft-key bars (the window), instance marker (the channel's and the marker's
// files removed).
//
// Invariants:
//   1 A hand-over is always answered within the handler: one that arrives before the
//     step "let hand-overs reach the window" (a box of an earlier step runs the event
//     loop) is kept and becomes the launch's request at that step, opened when loading
//     completes.
//   2 The shutdown steps run only for a copy whose start-up began; a copy that handed
//     over (or never got its marker) only lets go of the marker.
//   3 The App owns the ProgramSubsystems and the load thread; its destructor shuts down
//     first, while every part still exists, so no shutdown step can reach a destroyed
//     part.
//   4 SIGTERM/SIGINT during Run() end the event loop (or what is left of start-up) and
//     the normal shutdown runs.
#include "platform/core/devicefolder.h"
#include "platform/core/faultplan.h"
#include "platform/instance/handoverserver.h"
#include "platform/instance/instancemarker.h"
#include "shell/commandline.h"
#include "shell/programsubsystems.h"

#include <QSize>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace zv {

class LoadThread;
class MainWindow;
class MessageBoxHost;

/// One named step of start-up.
struct StartUpStep {
    const char *name;           // what the step does
    std::function<bool()> run;  // false ends start-up
};

class App {
public:
    /// `arguments` come after the program name, with Qt's own options already removed.
    /// Makes an empty device when the folder is new (a failure is printed; the readers
    /// then show their own failure texts).
    App(QStringList arguments, MessageBoxHost &boxes);
    ~App();
    App(const App &) = delete;
    App &operator=(const App &) = delete;

    /// The whole program: instance check, start-up, event loop, shutdown; the exit code
    /// (0 after a hand-over the running copy took; -1 after a refused or unanswered one,
    /// or when the marker cannot be made; 0 after SIGTERM).
    int Run();

    /// The instance check; true when this launch goes on as the running copy (then
    /// listening for hand-overs). When it hands over, `exitCode` is set to 0 when the
    /// running copy took the request, else -1 (a request refused here: too long, not
    /// stored, a link that did not parse; the copy answered no or not at all); -1 when the
    /// marker fails. A copy that does not answer within a few seconds is reported on
    /// stderr. The launch's activation token goes along with the request.
    bool CheckInstance(int *exitCode);
    /// Runs the start-up steps in order; false when one failed (named in FailedStep).
    /// Stops early (true) when the program was asked to end meanwhile.
    bool StartUp();
    /// Tears down in the fixed order; safe to call twice.
    void ShutDown();
    /// Start-up steps in their order (built once).
    const std::vector<StartUpStep> &Steps();

    /// The program's subsystems, from the App's construction to its destruction.
    ProgramSubsystems &Subsystems() { return *m_subsystems; }
    MessageBoxHost &Boxes() { return m_boxes; }
    MainWindow *Window() const { return m_subsystems->Window(); }
    FaultPlan &Faults() { return m_faults; }
    const DeviceFolder &Device() const { return m_device; }
    LaunchRequest &Request() { return m_request; }
    int KeyboardLayoutType() const { return m_keyboardLayoutType; }
    QString FailedStep() const { return m_failedStep; }
    /// Handles one hand-over message in the running copy (front first, then the message).
    int OnHandOver(int message);

private:
    QStringList m_arguments;
    MessageBoxHost &m_boxes;
    DeviceFolder m_device;
    QSize m_screen;
    FaultPlan m_faults;
    LaunchRequest m_request;
    std::unique_ptr<ProgramSubsystems> m_subsystems;  // made once the device folder exists
    InstanceMarker m_marker;
    HandOverServer m_handOver;
    std::unique_ptr<LoadThread> m_loadThread;  // joined before the subsystems go
    std::vector<StartUpStep> m_steps;
    int m_keyboardLayoutType = -1;
    QString m_failedStep;
    bool m_started = false;               // StartUp began: the shutdown steps apply
    bool m_shutDown = false;              // ShutDown ran
    bool m_quitRequested = false;         // SIGTERM/SIGINT arrived
    bool m_handOverReady = false;         // hand-overs now go to the window
    std::vector<int> m_pendingHandOvers;  // answered before that, turned into m_request then
};

}  // namespace zv
