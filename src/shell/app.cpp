#include "shell/app.h"

#include "platform/device/newdevice.h"
#include "platform/instance/handoverclient.h"
#include "platform/instance/terminationsignal.h"
#include "platform/mapi/mapienvironment.h"
#include "platform/pim/pimvolume.h"
#include "platform/registry/oeminfo.h"
#include "platform/ui/messagebox.h"
#include "render/zvmsglist.h"
#include "resources/stringtable.h"
#include "shell/keyboardlayout.h"
#include "shell/loadthread.h"
#include "shell/mainwindow.h"
#include "shell/programparts.h"
#include "store/folderloader.h"

#include <QApplication>
#include <QEvent>
#include <cstdio>
#include <utility>

namespace zv {
namespace {

const QString kClassName = QStringLiteral("ZorvexClass");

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
      m_faults{kRegistryFaultPoints, kInstanceFaultPoints, mapi::kMapiFaultPoints, kPimFaultPoints,
               kFolderLoaderFaultPoints, kZVMsgListFaultPoints, kLoadThreadFaultPoints}
{
    m_request = CommandLine::Parse(CommandLine::ProgramText(m_arguments));
    QString error;
    if (!NewDevice::CreateWhenNew(m_device, &error))
        std::fprintf(stderr, "zorvanetext: cannot make a new device: %s\n", qPrintable(error));
    m_device.Ensure();
    m_registry = std::make_unique<Registry>(m_device.FilePath(QStringLiteral("registry.db")), &m_faults);
    m_store = std::make_unique<SettingsStore>(*m_registry);
}

App::~App() { ShutDown(); }

void App::OwnParts(std::unique_ptr<ProgramParts> parts) { m_parts = std::move(parts); }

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
    if (m_request.mailList) {
        message = MSG_SHOW_MAIL_CHOOSER;
    } else if (m_request.recipientText.size() > kMaxSettingText) {
        // Too long for the hand-over value: refused, the running copy just comes forward.
        message = MSG_RESTORE_FOCUS;
    } else if (!m_request.recipientText.isEmpty()) {
        if (!m_store->WriteOpenMessage(m_request.recipientText))
            m_boxes.Show(nullptr, QStringLiteral("Error: Registry - Unable to Register"),
                         QStringLiteral("Zorvane Text"), MB_ICONEXCLAMATION);
        message = MSG_OPEN_REQUEST;
    }
    if (!client.Send(message, nullptr, kHandOverWaitMs))
        std::fprintf(stderr, "zorvanetext: the running copy did not answer\n");
    m_marker.Close();
    *exitCode = -1;
    return false;
}

int App::OnHandOver(int message)
{
    if (!m_handOverReady || !m_window) {
        // Still starting: answered now, acted on once the window takes hand-overs.
        if (!IsHandOverMessage(message))
            return 0;
        m_pendingHandOvers.push_back(message);
        return 1;
    }
    m_window->BringToFront();
    if (!IsHandOverMessage(message))
        return 0;  // not one of ours: ignored
    QEvent event(static_cast<QEvent::Type>(message));
    QCoreApplication::sendEvent(m_window.get(), &event);
    return 1;
}

const std::vector<StartUpStep> &App::Steps()
{
    if (!m_steps.empty())
        return m_steps;
    m_steps = {
                {"load the title", [this] { return !LoadResourceString(1).left(128).isEmpty(); }},
        {"create the main window",
         [this] {
             ShellContext context{m_settings, *m_store, m_model, m_boxes, m_request};
             m_window = std::make_unique<MainWindow>(context, m_screen);
             m_window->SetTitle(LoadResourceString(1).left(128));
             return true;
         }},
        {"apply the large-screen metrics",
         [this] {
             m_settings.fontHeight = uint32_t(m_window->Metrics().fontHeightDefault);
             return true;
         }},
        {"determine the keyboard layout",
         [this] {
             m_keyboardLayoutType = KeyboardLayout::TypeFromOemInfo(ReadOemInfo(*m_registry));
             return true;
         }},
        {"read the contacts",
         [this] {
             if (m_hooks.loadContacts)
                 m_hooks.loadContacts();
             return true;
         }},
        {"show the main window",
         [this] {
             m_window->show();
             return true;
         }},
        {"create the child windows",
         [this] {
             m_window->CreateChildWindows();
             if (m_hooks.startContactsApp)
                 m_hooks.startContactsApp(*m_window);
             return true;
         }},
        {"let hand-overs reach the window",
         [this] {
             // Requests that came earlier become this launch's own request: the screens
             // that would show them are not made yet, and loading ends by opening it.
             for (int message : std::exchange(m_pendingHandOvers, {})) {
                 if (message == MSG_SHOW_MAIL_CHOOSER) {
                     m_request = LaunchRequest{true, QString()};
                 } else if (message == MSG_OPEN_REQUEST) {
                     m_request = LaunchRequest{false, m_store->ReadOpenMessage()};
                 }
             }
             m_handOverReady = true;
             return true;
         }},
        {"load the settings",
         [this] {
             m_store->LoadSettings(m_settings);
             return true;
         }},
        {"load the quick texts",
         [this] {
             if (m_hooks.loadQuickTexts)
                 m_hooks.loadQuickTexts();
             return true;
         }},
        {"close system Messaging",
         [this] {
             if (m_settings.shortcutPointsHere && m_window->Hooks().closeSystemMessaging)
                 m_window->Hooks().closeSystemMessaging();
             return true;
         }},
        {"create the compose boxes",
         [this] {
             m_window->CreateComposeBoxes();
             m_window->LayoutScreens();
             return true;
         }},
        {"create the fonts",
         [this] {
             m_window->CreateFonts();
             if (m_hooks.createFonts)
                 m_hooks.createFonts(*m_window);
             return true;
         }},
        {"log on to the store",
         [this] {
             if (m_hooks.logOnToStore)
                 m_hooks.logOnToStore(*m_window);
             return true;
         }},
        {"start the load thread",
         [this] {
             m_loadThread = std::make_unique<LoadThread>(m_window.get(), m_hooks.loadFolders);
             if (Succeeded(m_faults.Check("LoadThread.Create")))
                 m_loadThread->start();
             if (!m_loadThread->isRunning() && !m_loadThread->isFinished()) {
                 // No completion will come: the program stays on the loading screen.
                 m_loadThread.reset();
                 m_boxes.Show(m_window.get(), QStringLiteral("Error: Load Thread Failed."), QString(),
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
    if (m_loadThread) {
        // The thread may wait on a blocking report: keep handling events until it ends.
        while (!m_loadThread->wait(10))
            QCoreApplication::processEvents();
        m_loadThread.reset();
    }
    if (m_hooks.logOffStore)
        m_hooks.logOffStore();
    if (m_hooks.logOffContacts)
        m_hooks.logOffContacts();
    if (m_hooks.freePictures)
        m_hooks.freePictures();
    m_handOver.Close();
    m_window.reset();  // fonts and soft-key bars go with the window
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
