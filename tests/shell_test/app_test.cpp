#include "shell/app.h"

#include "platform/instance/handoverserver.h"
#include "platform/instance/instancemarker.h"
#include "platform/ui/messageboxrecorder.h"
#include "shell/mainwindow.h"
#include "shell/programparts.h"
#include "shell/softkeybar.h"
#include "foreignfile.h"
#include "tempdevice.h"
#include "waitfor.h"

#include <QCoreApplication>
#include <QFile>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using zv::ScreenState;

QStringList Args(const zvtest::TempDevice &device, QStringList more = {})
{
    return QStringList{"--device", device.Device().Path()} + more;
}

using zvtest::WaitFor;

// A running copy that has reached its first screen.
struct RunningCopy {
    explicit RunningCopy(const zvtest::TempDevice &device, QStringList more = {})
        : app(Args(device, more), boxes)
    {
        int code = 0;
        EXPECT_TRUE(app.CheckInstance(&code));
        EXPECT_TRUE(app.StartUp()) << app.FailedStep().toStdString();
        WaitFor([this] { return app.Window()->ScreenMachine().State() != ScreenState::Loading; });
    }
    zv::MessageBoxRecorder boxes;
    zv::App app;
};

// Runs a second launch on its own thread (it blocks until the running copy has handled
// its message) and answers its exit code and the boxes it showed.
int SecondLaunch(const zvtest::TempDevice &device, QStringList more, zv::MessageBoxRecorder *boxes,
                 const std::function<void(zv::App &)> &prepare = {})
{
    std::atomic<bool> done{false};
    int code = 0;
    bool continued = false;
    std::thread launch([&] {
        zv::App second(Args(device, more), *boxes);
        if (prepare)
            prepare(second);
        continued = second.CheckInstance(&code);
        done = true;
    });
    WaitFor([&] { return done.load(); });
    launch.join();
    EXPECT_FALSE(continued);
    return code;
}

// The program reaches Main with menu 100 once the (empty) load reports completion.
TEST(App, StartsOnMain)
{
    zvtest::TempDevice device;
    RunningCopy first(device);
    EXPECT_EQ(first.app.Window()->ScreenMachine().State(), ScreenState::Main);
    EXPECT_EQ(first.app.Window()->CurrentBar()->MenuId(), 100);
    EXPECT_EQ(first.app.Window()->Title(), "Zorvane Text");
    EXPECT_EQ(first.app.CurrentSettings().initRun, 0u);
}

// A second launch hands its request to the running copy and exits with -1.
TEST(App, SecondLaunchHandsOver)
{
    zvtest::TempDevice device;
    RunningCopy first(device);
    zv::MessageBoxRecorder boxes;

    EXPECT_EQ(SecondLaunch(device, {"MAILLIST"}, &boxes), -1);
    EXPECT_EQ(first.app.Window()->ScreenMachine().State(), ScreenState::MailChooser);

    EXPECT_EQ(SecondLaunch(device, {"MAILLIST", "-transport", "SMS", "-to", "<+15550100>"}, &boxes), -1);
    EXPECT_EQ(first.app.Window()->ScreenMachine().State(), ScreenState::NewMessage);
    EXPECT_EQ(first.app.Window()->ScreenMachine().recipient.typedNumber, "+15550100");

    first.app.Window()->ScreenMachine().ShowMainScreen();
    EXPECT_EQ(SecondLaunch(device, {}, &boxes), -1);  // plain: restore focus only
    EXPECT_EQ(first.app.Window()->ScreenMachine().State(), ScreenState::Main);

    // Too long for the hand-over value: refused, the running copy only comes forward.
    EXPECT_EQ(SecondLaunch(device, {"MAILLIST", "-transport", "SMS", "-to", QString(300, '5')}, &boxes), -1);
    EXPECT_EQ(first.app.Window()->ScreenMachine().State(), ScreenState::Main);
    EXPECT_TRUE(boxes.Boxes().isEmpty());
}

// When OPENMSG cannot be written the second launch says so and still sends the request.
TEST(App, HandOverWriteFailure)
{
    zvtest::TempDevice device;
    RunningCopy first(device);
    zv::MessageBoxRecorder boxes;
    const int code = SecondLaunch(device, {"MAILLIST", "-transport", "SMS", "-to", "<123>"}, &boxes,
                                  [](zv::App &second) { second.Faults().Fail("Registry.CreateKey"); });
    EXPECT_EQ(code, -1);
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, "Error: Registry - Unable to Register");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Zorvane Text");
    EXPECT_EQ(boxes.Boxes()[0].owner, nullptr);
    // OPENMSG never held anything: the request opens as an empty one, on Main.
    EXPECT_EQ(first.app.Window()->ScreenMachine().State(), ScreenState::Main);
}

// A copy whose marker cannot be made exits -1 at once.
TEST(App, MarkerFailureExits)
{
    zvtest::TempDevice device;
    zv::MessageBoxRecorder boxes;
    zv::App app(Args(device), boxes);
    app.Faults().Fail("Instance.CreateMarker");
    int code = 0;
    EXPECT_FALSE(app.CheckInstance(&code));
    EXPECT_EQ(code, -1);
}

// Settings changed in the Options survive a restart: saved on Exit, loaded next start.
TEST(App, SettingsSurviveRestart)
{
    zvtest::TempDevice device;
    {
        RunningCopy first(device);
        first.app.CurrentSettings().fontHeight = 18;
        first.app.CurrentSettings().colorThemeIndex = 2;
        first.app.Window()->settingsChanged = true;
        first.app.Window()->OnCommand(zv::IDM_EXIT_DONE);
        first.app.ShutDown();
    }
    RunningCopy second(device);
    EXPECT_EQ(second.app.CurrentSettings().fontHeight, 18u);
    EXPECT_EQ(second.app.CurrentSettings().colorThemeIndex, 2u);
    EXPECT_EQ(second.app.CurrentSettings().theme.backColor, 0xE0E0E0u);
    EXPECT_EQ(second.app.Window()->Fonts().messageFontHeight, 18);
}

// The keyboard family comes from the device's OEM text when the device sets one.
TEST(App, KeyboardLayoutFromDeviceRegistry)
{
    zvtest::TempDevice device;
    {
        zv::Registry reg(device.FilePath("registry.db"));
        zv::RegKey key;
        reg.CreateKey(zv::Hive::LocalMachine, "Platform", &key);
        reg.SetString(key, "OemInfo", "SGH-i617");
    }
    RunningCopy first(device);
    EXPECT_EQ(first.app.KeyboardLayoutType(), 5);
}

}  // namespace

namespace {

// A damaged registry.db must not stop the program: it starts on Main with defaults.
// Another program's SQLite file in its place is damaged too, and is not written into.
TEST(App, DamagedRegistryStartsWithDefaults)
{
    for (const bool sqlite : {false, true}) {
        SCOPED_TRACE(sqlite ? "another program's SQLite file" : "not a database");
        zvtest::TempDevice device;
        if (sqlite) {
            ASSERT_TRUE(zvtest::MakeForeignSqliteFile(device.FilePath("registry.db")));
        } else {
            QFile junk(device.FilePath("registry.db"));
            ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
            junk.write(QByteArray(8192, '\x5a'));
        }
        const QByteArray before = zvtest::FileBytes(device.FilePath("registry.db"));
        {
            RunningCopy first(device);
            EXPECT_EQ(first.app.Window()->ScreenMachine().State(), ScreenState::Main);
            EXPECT_EQ(first.app.CurrentSettings().oneLine, 2u);
            EXPECT_EQ(first.app.CurrentSettings().fontHeight, 20u);
            EXPECT_FALSE(first.app.DeviceRegistry().IsOpen());
        }
        EXPECT_EQ(zvtest::FileBytes(device.FilePath("registry.db")), before);
    }
}

// A copy that handed over never started anything, so no shutdown step may run for it:
// they would act on parts that were never made (or, with the parts destroyed first, on
// dead objects).
TEST(App, HandedOverCopyRunsNoShutdownStep)
{
    zvtest::TempDevice device;
    RunningCopy first(device);
    zv::MessageBoxRecorder boxes;
    std::atomic<int> shutdownSteps{0};
    EXPECT_EQ(SecondLaunch(device, {}, &boxes, [&](zv::App &second) {
                  second.OwnParts(std::make_unique<zv::ProgramParts>(second));
                  zv::AppHooks &hooks = second.Hooks();
                  hooks.logOffStore = [&, inner = hooks.logOffStore] { ++shutdownSteps; inner(); };
                  hooks.logOffContacts = [&, inner = hooks.logOffContacts] { ++shutdownSteps; inner(); };
                  hooks.freePictures = [&, inner = hooks.freePictures] { ++shutdownSteps; inner(); };
              }),
              -1);
    EXPECT_EQ(shutdownSteps, 0);
}

// The App owns the program parts and runs its shutdown before they go: the shutdown
// steps reach living parts even when nobody called ShutDown explicitly.
TEST(App, OwnedPartsOutliveTheShutdown)
{
    zvtest::TempDevice device;
    zv::MessageBoxRecorder boxes;
    int steps = 0;
    {
        zv::App app(Args(device), boxes);
        app.OwnParts(std::make_unique<zv::ProgramParts>(app));
        int code = 0;
        ASSERT_TRUE(app.CheckInstance(&code));
        ASSERT_TRUE(app.StartUp());
        WaitFor([&] { return app.Window()->ScreenMachine().State() != ScreenState::Loading; });
        zv::AppHooks &hooks = app.Hooks();
        hooks.logOffContacts = [&, inner = hooks.logOffContacts] { ++steps; inner(); };
        hooks.freePictures = [&, inner = hooks.freePictures] { ++steps; inner(); };
    }
    EXPECT_EQ(steps, 2);
}

// A running copy that takes the connection but never answers must not hold a second
// launch for ever: it gives up after a few seconds, exits -1 and says why.
TEST(App, UnansweredHandOverEnds)
{
    zvtest::TempDevice device;
    zv::InstanceMarker marker;
    ASSERT_EQ(marker.Create(device.Device(), "ZorvexClass"), zv::MarkerState::Created);
    zv::HandOverServer silent;  // its events are never handled on this thread meanwhile
    ASSERT_TRUE(silent.Listen(device.Device(), "ZorvexClass", [](int) { return 1; }));
    zv::MessageBoxRecorder boxes;
    zv::App second(Args(device, {"MAILLIST"}), boxes);
    testing::internal::CaptureStderr();
    int code = 0;
    EXPECT_FALSE(second.CheckInstance(&code));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, -1);
    EXPECT_NE(said.find("the running copy did not answer"), std::string::npos) << said;
}

// A hand-over that arrives while the first copy is still starting (a start-up box runs
// the event loop) is answered at once and carried out when loading completes.
TEST(App, HandOverWhileStartingIsKept)
{
    zvtest::TempDevice device;
    zv::MessageBoxRecorder boxes;
    zv::App first(Args(device), boxes);
    int code = 0;
    ASSERT_TRUE(first.CheckInstance(&code));
    int secondCode = 0;
    first.Hooks().loadContacts = [&] {
        zv::MessageBoxRecorder secondBoxes;
        secondCode = SecondLaunch(device, {"MAILLIST"}, &secondBoxes);
    };
    ASSERT_TRUE(first.StartUp());
    WaitFor([&] { return first.Window()->ScreenMachine().State() != ScreenState::Loading; });
    EXPECT_EQ(secondCode, -1);
    EXPECT_EQ(first.Window()->ScreenMachine().State(), ScreenState::MailChooser);
    first.ShutDown();
}

}  // namespace
