#include "shell/app.h"

#include "platform/device/newdevice.h"
#include "platform/instance/handoverclient.h"
#include "platform/instance/terminationsignal.h"
#include "platform/ui/messagebox.h"
#include "platform/windows/windowclasses.h"
#include "platform/ui/windowactivation.h"
#include "resources/stringtable.h"
#include "settings/settingsstore.h"
#include "shell/loadthread.h"
#include "shell/mainwindow.h"

#include <QApplication>
#include <QEvent>
#include <cstdio>
#include <utility>

namespace zv {
namespace {

const QString kClassName = QLatin1String(kProgramWindowClass);

// Waits before the first and the second look for the running copy's window (ms).
const QList<int> kFindDelays = {0, 250};

// How long a second launch waits for the running copy to handle its request (ms).
const int kHandOverWaitMs = 3000;

bool IsHandOverMessage(int message)
{
    return message == MSG_SHOW_MAIL_CHOOSER || message == MSG_OPEN_REQUEST || message == MSG_RESTORE_FOCUS;
}

}  // namespace

App::App(QStringList arguments, MessageBoxHost &boxes)
    : m_arguments(std::move(arguments)),
      m_boxes(boxes),
      m_device(DeviceFolder::Resolve(m_arguments)),
      m_screen(CommandLine::ScreenSize(m_arguments)),
      m_faults(ProgramSubsystems::MakeFaultPlan())
{
    m_request = CommandLine::FromArguments(m_arguments, kMaxOpenBodyText);
    QString error;
    if (!NewDevice::CreateWhenNew(m_device, &error))
        std::fprintf(stderr, "zorvanetext: cannot make a new device: %s\n", qPrintable(error));
    m_device.Ensure();
    m_subsystems = std::make_unique<ProgramSubsystems>(m_device, m_faults, m_boxes, m_request);
}

App::~App() { ShutDown(); }

bool App::CheckInstance(int *exitCode)
{
    const MarkerState state = m_marker.Create(m_device, kClassName, &m_faults);
    if (state == MarkerState::Failed) {
        *exitCode = -1;
        return false;
    }
    if (state == MarkerState::Created) {
        // Another copy that already listens keeps the channel; this one runs on.
        m_handOver.Listen(m_device, kClassName, [this](int message) { return OnHandOver(message); });
        return true;
    }
    HandOverClient client;
    if (!client.Find(m_device, kClassName, kFindDelays))
        return true;  // the other copy has no window yet: run as a copy of our own
    int message = MSG_RESTORE_FOCUS;
    bool refused = m_request.refused;  // a link that did not parse
    if (m_request.mailList) {
        message = MSG_SHOW_MAIL_CHOOSER;
    } else if (m_request.recipientText.size() > kMaxSettingText) {
        // Too long for the hand-over value: refused, the running copy just comes forward.
        message = MSG_RESTORE_FOCUS;
        refused = true;
    } else if (m_request.AsksToWrite()) {
        if (!m_subsystems->WriteHandOverRequest(m_request)) {
            m_boxes.Show(nullptr, LoadResourceString(IDS_REGISTER_FAILED),
                         LoadResourceString(IDS_APP_TITLE), MB_ICONEXCLAMATION);
            refused = true;
        }
        message = MSG_OPEN_REQUEST;
    }
    // On Wayland the running window may come forward only with the launcher's token.
    const QByteArray token = LaunchActivationToken();
    if (!token.isEmpty())
        client.SendActivationToken(token, kHandOverWaitMs);
    int answer = 0;
    const bool answered = client.Send(message, &answer, kHandOverWaitMs);
    if (!answered)
        std::fprintf(stderr, "zorvanetext: the running copy did not answer\n");
    m_marker.Close();
    // Exit status for launchers (xdg-open, the desktop's link handling): success only
    // when the running copy took the request as asked.
    *exitCode = answered && answer == 1 && !refused ? 0 : -1;
    return false;
}

int App::OnHandOver(int message)
{
    MainWindow *window = m_subsystems->Window();
    if (!m_handOverReady || !window) {
        // Still starting: answered now, acted on once the window takes hand-overs.
        if (!IsHandOverMessage(message))
            return 0;
        m_pendingHandOvers.push_back(message);
        return 1;
    }
    UseActivationToken(m_handOver.TakeActivationToken());  // the launcher's leave to come forward
    window->BringToFront();
    if (!IsHandOverMessage(message))
        return 0;  // not one of ours: ignored
    QEvent event(static_cast<QEvent::Type>(message));
    QCoreApplication::sendEvent(window, &event);
    return 1;
}

const std::vector<StartUpStep> &App::Steps()
{
    if (!m_steps.empty())
        return m_steps;
    ProgramSubsystems &program = *m_subsystems;
    m_steps = {
        {"load the title", [] { return !LoadResourceString(IDS_APP_TITLE).left(128).isEmpty(); }},
        {"create the main window",
         [this, &program] {
             program.CreateMainWindow(m_screen).Parts().frame.SetTitle(LoadResourceString(IDS_APP_TITLE).left(128));
             return true;
         }},
        {"apply the large-screen metrics",
         [&program] {
             program.ApplyLargeScreenMetrics();
             return true;
         }},
        {"determine the keyboard layout",
         [this, &program] {
             m_keyboardLayoutType = program.DetermineKeyboardLayout();
             return true;
         }},
        {"read the contacts",
         [&program] {
             program.LoadContacts();
             return true;
         }},
        {"show the main window",
         [&program] {
             program.Window()->show();
             return true;
         }},
        {"create the child windows",
         [&program] {
             program.Window()->CreateChildWindows();
             program.StartContacts();
             return true;
         }},
        {"let hand-overs reach the window",
         [this, &program] {
             // Requests that came earlier become this launch's own request: the screens
             // that would show them are not made yet, and loading ends by opening it.
             for (int message : std::exchange(m_pendingHandOvers, {})) {
                 if (message == MSG_SHOW_MAIL_CHOOSER) {
                     m_request = LaunchRequest{true, QString(), QString()};
                 } else if (message == MSG_OPEN_REQUEST) {
                     m_request = program.ReadHandOverRequest();
                 }
             }
             m_handOverReady = true;
             return true;
         }},
        {"load the settings",
         [&program] {
             program.LoadSettings();
             return true;
         }},
        {"load the quick texts",
         [&program] {
             // The settings are not written back here: a start stores nothing the
             // user did not change (the first run fills in what is missing).
             program.LoadQuickTexts();
             return true;
         }},
        {"close the system Messaging window",
         [&program] {
             program.CloseSystemMessaging();
             return true;
         }},
        {"create the compose boxes",
         [&program] {
             program.Window()->CreateComposeBoxes();
             program.Window()->Parts().frame.LayoutScreens();
             return true;
         }},
        {"create the fonts",
         [&program] {
             program.Window()->CreateFonts();
             program.CreateFonts();
             return true;
         }},
        {"log on to the store",
         [&program] {
             program.LogOnToStore();
             return true;
         }},
        // List copy: when nothing changed since the list was stored, it is shown now.
        {"show the stored conversation list",
         [&program] {
             program.ShowStoredList();
             return true;
         }},
        {"start the load thread",
         [this, &program] {
             m_loadThread = std::make_unique<LoadThread>(program.Window(), [&program] { program.LoadFolders(); });
             if (Succeeded(m_faults.Check("LoadThread.Create")))
                 m_loadThread->start();
             if (!m_loadThread->isRunning() && !m_loadThread->isFinished()) {
                 // No completion will come: the program stays on the loading screen.
                 m_loadThread.reset();
                 m_boxes.Show(program.Window(), QStringLiteral("Error: Load Thread Failed."), QString(),
                              MB_ICONWARNING);
             }
             return true;
         }},
    };
    return m_steps;
}

bool App::StartUp()
{
    m_started = true;
    for (const StartUpStep &step : Steps()) {
        if (m_quitRequested)
            return true;  // asked to end while a box of an earlier step was open
        if (!step.run()) {
            m_failedStep = QString::fromLatin1(step.name);
            return false;
        }
    }
    return true;
}

void App::ShutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    if (!m_started) {
        // Nothing was started (a copy that handed over): only the marker is let go.
        m_handOver.Close();
        m_marker.Close();
        return;
    }
    // No thread may outlive what it uses: the store's reports stop first (one being
    // handled, a reload included, is finished), then the load is waited for, then
    // everything is freed.
    m_subsystems->CloseStoreReports();
    if (m_loadThread) {
        // The thread may wait on a blocking report: keep handling events until it ends.
        while (!m_loadThread->wait(10))
            QCoreApplication::processEvents();
        m_loadThread.reset();
    }
    m_subsystems->WriteStoredList();  // the list as it is at exit
    m_handOver.Close();  // before the window goes: no request reaches it torn down
    m_subsystems->ShutDown();  // store, contacts, pictures, then the window
    m_marker.Close();
}

int App::Run()
{
    int exitCode = 0;
    if (!CheckInstance(&exitCode)) {
        ShutDown();
        return exitCode;
    }
    TerminationSignal termination;
    QObject::connect(&termination, &TerminationSignal::received, [this] {
        m_quitRequested = true;
        if (MainWindow *window = m_subsystems->Window())
            window->Parts().options.SaveChangedSettings();  // SIGTERM from a logout keeps the Options' changes
        QCoreApplication::exit(0);  // also ends the loop of a box that is open
    });
    if (!StartUp()) {
        qWarning("zorvanetext: start-up failed: %s", qPrintable(m_failedStep));
        ShutDown();
        return 1;
    }
    if (!m_quitRequested)
        exitCode = QApplication::exec();
    ShutDown();
    return exitCode;
}

}  // namespace zv
