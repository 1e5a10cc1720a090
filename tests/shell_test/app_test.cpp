#include "shell/app.h"

#include "compose/composebox.h"

#include "platform/instance/handoverserver.h"
#include "platform/instance/instancemarker.h"
#include "platform/mapi/devicestore.h"
#include "platform/registry/programkeys.h"
#include "platform/registry/registry.h"
#include "settings/settings.h"
#include "store/messagesender.h"
#include "shell/programsubsystems.h"
#include "shell/storeconnection.h"
#include "platform/ui/messageboxrecorder.h"
#include "resources/menuresources.h"
#include "shell/mainwindow.h"
#include "render/softkeybar.h"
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
        WaitFor([this] { return app.Window()->Parts().screens.LoadCompleted(); });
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
    EXPECT_EQ(first.app.Window()->Parts().screens.State(), ScreenState::Main);
    EXPECT_EQ(first.app.Window()->Parts().bars.Current()->MenuId(), 100);
    EXPECT_EQ(first.app.Window()->windowTitle(), "Zorvane Text");
    EXPECT_EQ(first.app.Subsystems().Objects().settings.initRun, 0u);
}

// A second launch hands its request to the running copy and exits with 0 once the copy
// took it (launchers such as xdg-open report success); a request refused here exits -1.
TEST(App, SecondLaunchHandsOver)
{
    zvtest::TempDevice device;
    RunningCopy first(device);
    zv::MessageBoxRecorder boxes;

    EXPECT_EQ(SecondLaunch(device, {"MAILLIST"}, &boxes), 0);
    EXPECT_EQ(first.app.Window()->Parts().screens.State(), ScreenState::MailChooser);

    EXPECT_EQ(SecondLaunch(device, {"MAILLIST", "-transport", "SMS", "-to", "<+15550100>"}, &boxes), 0);
    EXPECT_EQ(first.app.Window()->Parts().screens.State(), ScreenState::NewMessage);
    EXPECT_EQ(first.app.Window()->Parts().screens.Recipient().typedNumber, "+15550100");

    first.app.Window()->Parts().screens.ShowMainScreen();
    EXPECT_EQ(SecondLaunch(device, {}, &boxes), 0);  // plain: restore focus only
    EXPECT_EQ(first.app.Window()->Parts().screens.State(), ScreenState::Main);

    // Too long for the hand-over value: refused, the running copy only comes forward.
    EXPECT_EQ(SecondLaunch(device, {"MAILLIST", "-transport", "SMS", "-to", QString(300, '5')}, &boxes), -1);
    EXPECT_EQ(first.app.Window()->Parts().screens.State(), ScreenState::Main);
    EXPECT_TRUE(boxes.Boxes().isEmpty());
}

// An sms: link clicked on the desktop reaches the running copy as a compose request
// with its text in the box; a link that does not parse only brings the copy forward,
// and a stale text of an earlier link never lands in a later request's box.
TEST(App, SmsLinkHandsOverWithBody)
{
    zvtest::TempDevice device;
    RunningCopy first(device);
    zv::MessageBoxRecorder boxes;
    zv::MainWindow &window = *first.app.Window();

    EXPECT_EQ(SecondLaunch(device, {"sms:+15550100?body=Hi%20there"}, &boxes), 0);
    EXPECT_EQ(window.Parts().screens.State(), ScreenState::NewMessage);
    EXPECT_EQ(window.Parts().screens.Recipient().typedNumber, "+15550100");
    EXPECT_TRUE(window.Parts().children.newMessageBox->toPlainText().startsWith("Hi there"));

    window.Parts().screens.ShowMainScreen();
    EXPECT_EQ(SecondLaunch(device, {"sms:+15550100?body=%ZZ"}, &boxes), -1);  // refused
    EXPECT_EQ(window.Parts().screens.State(), ScreenState::Main);

    EXPECT_EQ(SecondLaunch(device, {"MAILLIST", "-transport", "SMS", "-to", "<+15550111>"}, &boxes), 0);
    EXPECT_EQ(window.Parts().screens.State(), ScreenState::NewMessage);
    EXPECT_FALSE(window.Parts().children.newMessageBox->toPlainText().contains("Hi there"));
    EXPECT_TRUE(boxes.Boxes().isEmpty());
}

// The first launch takes the link itself: its text waits in the box once loading ends.
TEST(App, SmsLinkOnFirstLaunch)
{
    zvtest::TempDevice device;
    RunningCopy first(device, {"smsto:5550100:Call me"});
    EXPECT_EQ(first.app.Window()->Parts().screens.State(), ScreenState::NewMessage);
    EXPECT_TRUE(first.app.Window()->Parts().children.newMessageBox->toPlainText().startsWith("Call me"));
}

// When OPENMSG cannot be written the second launch says so, still sends the request,
// and ends with a failure status: what it asked for did not reach the running copy.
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
    EXPECT_EQ(first.app.Window()->Parts().screens.State(), ScreenState::Main);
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

// Settings changed in the Options survive a restart: saved on Exit, or when the desktop
// closes the window, and loaded at the next start.
TEST(App, SettingsSurviveRestart)
{
    for (const bool byExitCommand : {true, false}) {
        SCOPED_TRACE(byExitCommand ? "Exit" : "window closed");
        zvtest::TempDevice device;
        {
            RunningCopy first(device);
            first.app.Subsystems().Objects().settings.fontHeight = 18;
            first.app.Subsystems().Objects().settings.colorThemeIndex = 2;
            first.app.Window()->Parts().options.MarkSettingsChanged();
            if (byExitCommand)
                first.app.Window()->OnCommand(zv::IDM_EXIT_DONE);
            else
                first.app.Window()->close();
            first.app.ShutDown();
        }
        RunningCopy second(device);
        EXPECT_EQ(second.app.Subsystems().Objects().settings.fontHeight, 18u);
        EXPECT_EQ(second.app.Subsystems().Objects().settings.colorThemeIndex, 2u);
        EXPECT_EQ(second.app.Subsystems().Objects().settings.theme.backColor, 0xE0E0E0u);
        EXPECT_EQ(second.app.Window()->Parts().fonts.messageFontHeight, 18);
    }
}

// A start writes nothing the user did not change: a hand-set FONTHGT of 40 is used as
// the default (it is out of range) but stays stored, as do a value of the wrong type and
// the values the key lacks; a first run only fills in what is missing. Applying the
// Options stores the values in use.
TEST(App, StartWritesNothingTheUserDidNotChange)
{
    const QString path = QString::fromLatin1(zv::kSettingsKeyPath);
    auto dword = [&](const zvtest::TempDevice &device, const char *name) -> int64_t {
        zv::Registry reg(device.Device().RegistryPath());
        zv::RegKey key;
        uint32_t value = 0;
        if (zv::Failed(reg.OpenKey(zv::Hive::CurrentUser, path, &key)) ||
            zv::Failed(reg.QueryDword(key, QString::fromLatin1(name), &value)))
            return -1;
        return value;
    };
    for (const bool firstRun : {false, true}) {
        SCOPED_TRACE(firstRun ? "first run" : "later run");
        zvtest::TempDevice device;
        {
            zv::Registry reg(device.Device().RegistryPath());
            zv::RegKey key;
            ASSERT_TRUE(zv::Succeeded(reg.CreateKey(zv::Hive::CurrentUser, path, &key)));
            ASSERT_TRUE(zv::Succeeded(reg.SetDword(key, "FONTHGT", 40)));
            ASSERT_TRUE(zv::Succeeded(reg.SetString(key, "ONELINE", "1")));
            if (!firstRun) {
                ASSERT_TRUE(zv::Succeeded(reg.SetDword(key, "INITRUN", 0)));
            }
        }
        {
            RunningCopy copy(device);
            EXPECT_EQ(copy.app.Subsystems().Objects().settings.fontHeight, 20u);
            EXPECT_EQ(copy.app.Subsystems().Objects().settings.oneLine, zv::ONELINE_VARIABLE);
            copy.app.Window()->OnCommand(zv::IDM_EXIT_DONE);
            copy.app.ShutDown();
        }
        EXPECT_EQ(dword(device, "FONTHGT"), 40);
        EXPECT_EQ(dword(device, "ONELINE"), -1) << "the string must stay a string";
        EXPECT_EQ(dword(device, "INITRUN"), 0);
        EXPECT_EQ(dword(device, "SORTNEW"), firstRun ? 1 : -1);
        EXPECT_EQ(dword(device, "DIRTY"), -1);

        RunningCopy copy(device);
        copy.app.Window()->Parts().options.MarkSettingsChanged();  // what "Done" in the Options does
        copy.app.Window()->OnCommand(zv::IDM_EXIT_DONE);
        copy.app.ShutDown();
        EXPECT_EQ(dword(device, "FONTHGT"), 20);
        EXPECT_EQ(dword(device, "ONELINE"), 2);
    }
}

// The keyboard family comes from the device's OEM text when the device sets one.
TEST(App, KeyboardLayoutFromDeviceRegistry)
{
    zvtest::TempDevice device;
    {
        zv::Registry reg(device.Device().RegistryPath());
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
            ASSERT_TRUE(zvtest::MakeForeignSqliteFile(device.Device().RegistryPath()));
        } else {
            QFile junk(device.Device().RegistryPath());
            ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
            junk.write(QByteArray(8192, '\x5a'));
        }
        const QByteArray before = zvtest::FileBytes(device.Device().RegistryPath());
        {
            RunningCopy first(device);
            EXPECT_EQ(first.app.Window()->Parts().screens.State(), ScreenState::Main);
            EXPECT_EQ(first.app.Subsystems().Objects().settings.oneLine, 2u);
            EXPECT_EQ(first.app.Subsystems().Objects().settings.fontHeight, 20u);
            EXPECT_FALSE(first.app.Subsystems().Objects().registry.IsOpen());
        }
        EXPECT_EQ(zvtest::FileBytes(device.Device().RegistryPath()), before);
    }
}

// A copy that handed over never started anything: it ends without making a window or
// starting the contacts application, and its shutdown touches nothing of the running
// copy (under the sanitizers: no part is used after it is gone).
TEST(App, HandedOverCopyRunsNoShutdownStep)
{
    zvtest::TempDevice device;
    RunningCopy first(device);
    zv::MessageBoxRecorder boxes;
    std::atomic<bool> nothingStarted{false};
    EXPECT_EQ(SecondLaunch(device, {}, &boxes, [&](zv::App &second) {
                  nothingStarted = !second.Window() && !second.Subsystems().Objects().contactsApp() &&
                                   !second.Subsystems().Objects().store.Loader();
              }),
              0);
    EXPECT_TRUE(nothingStarted);
    EXPECT_TRUE(boxes.Boxes().isEmpty());
    EXPECT_EQ(first.app.Window()->Parts().screens.State(), ScreenState::Main);
}

// The App owns the program's subsystems and runs its shutdown before they go: an App
// destroyed without an explicit ShutDown still logs off and lets the device go, so the
// next copy on the device starts as the running copy and reaches Main.
TEST(App, OwnedPartsOutliveTheShutdown)
{
    zvtest::TempDevice device;
    zv::MessageBoxRecorder boxes;
    {
        zv::App app(Args(device), boxes);
        int code = 0;
        ASSERT_TRUE(app.CheckInstance(&code));
        ASSERT_TRUE(app.StartUp());
        WaitFor([&] { return app.Window()->Parts().screens.LoadCompleted(); });
        ASSERT_NE(app.Subsystems().Objects().contactsApp(), nullptr);
    }
    RunningCopy next(device);
    EXPECT_EQ(next.app.Window()->Parts().screens.State(), ScreenState::Main);
    EXPECT_TRUE(boxes.Boxes().isEmpty());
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
    // The first box of start-up ("Pim.vol mounting failed": the volume is not a
    // contacts volume) is where the second launch comes in.
    struct SecondLaunchDuringBox : zv::MessageBoxRecorder {
        int Show(QWidget *owner, const QString &text, const QString &caption, uint32_t style) override
        {
            if (Boxes().isEmpty()) {
                zv::MessageBoxRecorder secondBoxes;
                secondCode = SecondLaunch(*device, {"MAILLIST"}, &secondBoxes);
            }
            return MessageBoxRecorder::Show(owner, text, caption, style);
        }
        const zvtest::TempDevice *device = nullptr;
        int secondCode = 0;
    };
    zvtest::TempDevice device;
    {
        QFile junk(device.Device().VolumePath());
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(4096, '\x5a'));
    }
    SecondLaunchDuringBox boxes;
    boxes.device = &device;
    zv::App first(Args(device), boxes);
    int code = 0;
    ASSERT_TRUE(first.CheckInstance(&code));
    const int &secondCode = boxes.secondCode;
    ASSERT_TRUE(first.StartUp());
    WaitFor([&] { return first.Window()->Parts().screens.LoadCompleted(); });
    EXPECT_EQ(secondCode, 0);  // answered and kept: taken
    EXPECT_EQ(first.Window()->Parts().screens.State(), ScreenState::MailChooser);
    first.ShutDown();
}

}  // namespace

namespace {

// A text into the Inbox, as the network delivers it from outside the program.
zv::Result Deliver(zv::mapi::DeviceStore &store, const QString &from, const QString &text)
{
    zv::mapi::StoredMessage m;
    m.senderAddress = from;
    m.subject = text;
    return store.AddMessages(zv::mapi::ROLE_INBOX, {m}, nullptr);
}

// The device's store opened from outside, with `count` texts from five numbers in its
// Inbox; null when it cannot be opened.
std::unique_ptr<zv::mapi::DeviceStore> StoreWithTexts(const zvtest::TempDevice &device, int count)
{
    zv::mapi::MapiEnvironment env{device.Device(), nullptr, {}};
    std::unique_ptr<zv::mapi::DeviceStore> store;
    if (zv::mapi::DeviceStore::Create(env, &store) != zv::S_OK)
        return nullptr;
    for (int i = 0; i < count; ++i) {
        if (Deliver(*store, QStringLiteral("+1555%1").arg(i % 5), QStringLiteral("m%1").arg(i)) != zv::S_OK)
            return nullptr;
    }
    return store;
}

}  // namespace

// Quitting while the first load still reads the store must not leave any thread
// touching what shutdown frees: the store's reports stop first, the load is waited for,
// then everything goes (the sanitizer build catches a use after free). The load is
// made slow by holding up each row read, and a report arrives meanwhile.
TEST(App, QuitDuringASlowLoad)
{
    zvtest::TempDevice device;
    std::unique_ptr<zv::mapi::DeviceStore> store = StoreWithTexts(device, 40);
    ASSERT_TRUE(store);
    zv::MessageBoxRecorder boxes;
    zv::App app(Args(device), boxes);
    int code = 0;
    ASSERT_TRUE(app.CheckInstance(&code));
    std::atomic<int> reads{0};
    std::function<void()> slowRead = [&] {
        ++reads;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        app.Faults().Interject("Mapi.ContentsTable.QueryRows", slowRead);
    };
    app.Faults().Interject("Mapi.ContentsTable.QueryRows", slowRead);
    ASSERT_TRUE(app.StartUp()) << app.FailedStep().toStdString();
    ASSERT_TRUE(WaitFor([&] { return reads.load() >= 3; }));
    EXPECT_EQ(app.Window()->Parts().screens.State(), ScreenState::Loading);
    ASSERT_EQ(Deliver(*store, QStringLiteral("+15559999"), QStringLiteral("late")), zv::S_OK);
    app.ShutDown();  // returns only once no thread of the program runs any more
    app.Faults().Clear();
}

// A reload started by a report holds the store while it reads everything again, and a
// folder it cannot read shows a box; meanwhile the user sends a text, so the window
// waits for the store. Neither may wait for the other: the reload's box is posted to
// the window instead of waited for, so the send goes through once the reload lets the
// store go, and the box shows after. (A reload that waited for its box would hang here.)
TEST(App, SendDuringAReloadThatShowsABox)
{
    zvtest::TempDevice device;
    std::unique_ptr<zv::mapi::DeviceStore> store = StoreWithTexts(device, 40);
    ASSERT_TRUE(store);
    RunningCopy copy(device);
    zv::App &app = copy.app;
    zv::FaultPlan &faults = app.Faults();

    std::atomic<bool> sendAsked{false};
    std::atomic<int> result{1};
    std::function<void()> slowRead = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        faults.Interject("Mapi.ContentsTable.QueryRows", slowRead);
    };
    // The report thread, about to read the new message: the read will fail (a reload
    // follows), the reload's first folder read will fail (a box), its rows come slowly,
    // and the window is asked to send right now.
    faults.Interject("Mapi.Message.GetProps", [&] {
        faults.Fail("Mapi.Message.GetProps", zv::E_FAIL, 1);
        faults.Fail("Mapi.ContentsTable.SortTable", zv::E_FAIL, 1);
        faults.Interject("Mapi.ContentsTable.QueryRows", slowRead);
        QMetaObject::invokeMethod(app.Window(), [&] {
            sendAsked = true;
            result = app.Subsystems().Objects().store.Sender()->SendTextMessage(nullptr, QString(), QStringLiteral("+15550100"),
                                                               QStringLiteral("sent during a reload"));
        });
    });
    ASSERT_EQ(Deliver(*store, QStringLiteral("+15550199"), QStringLiteral("starts the reload")), zv::S_OK);

    auto boxShown = [&] {
        for (const zv::RecordedBox &box : copy.boxes.Boxes())
            if (box.text.contains(QLatin1String("A problem occurred")))
                return true;
        return false;
    };
    EXPECT_TRUE(WaitFor([&] { return sendAsked.load() && result.load() <= 0 && boxShown(); }, 60000));
    EXPECT_EQ(result.load(), zv::S_OK);
    faults.Clear();
}
