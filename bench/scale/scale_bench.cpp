// A long history beside what it is held against, measured side by side in one run:
//   scripts/bench.sh scale
//   (or: cmake --build build-bench --target scale_bench && build-bench/bench/scale/scale_bench)
// scripts/bench-start.sh adds the whole program's start and peak memory (empty device
// against 100,000 messages); it uses `scale_bench --make-device DIR N` to write a device
// and `scale_bench --plain-scan DIR` for the plain scan of its rows in a fresh process;
// `scale_bench --stale DIR` makes the device's stored conversation list stale.
//
// The devices: the large device of bench/support with 50,000 and with 100,000 messages
// (1,000 conversations, 2,000 contacts), written once per run.
//
// BM_PlainSqliteScan/N, BM_FullLoad/N: the full load as start-up runs it (store reading,
//   grouping, contact lookup, sort) and its reference, the plain scan of the same rows.
//   Aim: FullLoad within 2x of the scan at 50,000 and at 100,000. Each load iteration
//   runs a scan right before it (not in its time): the ratio is of those pairs.
// BM_Reload/100000: StoreNotifications::ReloadAfterStoreChange(true) on a loaded model
//   (no window); aim: within 2x of BM_PlainSqliteScan/100000.
// BM_LiveReportShown/100000: the whole program (App, offscreen) on the 100,000 device,
//   Main shown; a received message committed by another store connection, timed from
//   the commit to the paint of the conversation list with it on top. Aim: under 50 ms.
// BM_OpenChat20000: a conversation of 20,000 messages opened in the chat view (every
//   item measured, first paint). Aim: under 50 ms.
// BM_ScrollChatPage: one page (a control's height of items) down in that conversation
//   with its repaint. Aim: under 16 ms.
// The aims are printed as counters (aim_ms, or ratio beside aim_ratio) so that each
// line carries its own reference.
#include "bigconversation.h"
#include "largedevice.h"
#include "paintwatch.h"

#include "contacts/contacticons.h"
#include "contacts/contactsconnection.h"
#include "contacts/contactsloader.h"
#include "contacts/contacttable.h"
#include "model/conversationgrouper.h"
#include "model/modeltables.h"
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapidefs.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/storedatabase.h"
#include "platform/ui/messageboxrecorder.h"
#include "render/rendercontext.h"
#include "render/zvmsglist.h"
#include "settings/settings.h"
#include "shell/app.h"
#include "shell/mainwindow.h"
#include "store/folderloader.h"
#include "store/storenotifications.h"
#include "store/storesession.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace zv;
using zvbench::BigConversation;
using zvbench::PaintWatch;
using namespace zv::mapi;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kLoadAimRatio = 2.0;
constexpr double kLiveAimMs = 50;
constexpr double kOpenAimMs = 50;
constexpr double kScrollAimMs = 16;

// One device per message count, written the first time it is asked for.
struct Devices {
    QTemporaryDir dir;
    std::map<int, std::unique_ptr<DeviceFolder>> made;
    const DeviceFolder &Get(int messages)
    {
        auto &slot = made[messages];
        if (!slot) {
            slot = std::make_unique<DeviceFolder>(dir.filePath(QStringLiteral("device%1").arg(messages)));
            zvbench::MakeLargeDevice(*slot, messages);
        }
        return *slot;
    }
};

Devices &TheDevices()
{
    static Devices once;
    return once;
}

double MeanMs(Clock::duration total, int64_t iterations)
{
    return iterations > 0 ? std::chrono::duration<double, std::milli>(total).count() / double(iterations) : 0;
}

// This machine's speed drifts by half within a minute, so each iteration of a load
// also times the plain scan right before it: the ratio is of those paired sums.
void PutRatio(benchmark::State &state, Clock::duration scanned, Clock::duration loaded)
{
    const double scanMs = MeanMs(scanned, state.iterations());
    if (scanMs <= 0)
        return;
    state.counters["scan_ms"] = scanMs;
    state.counters["ratio"] = MeanMs(loaded, state.iterations()) / scanMs;
    state.counters["aim_ratio"] = kLoadAimRatio;
}

// Times one plain scan of the device's rows into `total`.
void TimeScan(const DeviceFolder &device, Clock::duration *total)
{
    const QString path = device.StorePath();
    const Clock::time_point t0 = Clock::now();
    benchmark::DoNotOptimize(zvbench::PlainSqliteScan(path));
    *total += Clock::now() - t0;
}

void BM_PlainSqliteScan(benchmark::State &state)
{
    const int messages = int(state.range(0));
    const QString path = TheDevices().Get(messages).StorePath();
    int64_t rows = 0;
    Clock::duration total{};
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        rows = zvbench::PlainSqliteScan(path);
        total += Clock::now() - t0;
    }
    state.counters["rows"] = double(rows);
}

void BM_FullLoad(benchmark::State &state)
{
    const int messages = int(state.range(0));
    const DeviceFolder &device = TheDevices().Get(messages);
    int conversations = 0;
    Clock::duration scanned{};
    Clock::duration total{};
    for (auto _ : state) {
        state.PauseTiming();
        TimeScan(device, &scanned);
        state.ResumeTiming();
        const Clock::time_point t0 = Clock::now();
        conversations = zvbench::FullLoad(device);
        total += Clock::now() - t0;
    }
    state.counters["conversations"] = conversations;
    PutRatio(state, scanned, total);
}

// Everything a reload works on, loaded once as at start-up, without a window.
struct LoadedModel {
    ContactTable contacts;
    ContactsConnection connection;
    StoreSessionContext context;
    std::unique_ptr<StoreSession> session;
    ModelTables model;
    Settings settings;
    std::unique_ptr<ConversationGrouper> grouper;
    std::unique_ptr<FolderLoader> loader;

    explicit LoadedModel(const DeviceFolder &device)
    {
        const QString volume = device.VolumePath();
        LoadContacts(volume, contacts, nullptr, nullptr);
        StartContactsApp(connection, volume, QSize(240, 320));
        context.env.device = device;
        session = std::make_unique<StoreSession>(context);
        session->LogOnToStore(nullptr);
        grouper = std::make_unique<ConversationGrouper>(model, contacts, connection, settings);
        loader = std::make_unique<FolderLoader>(*session, model, *grouper, nullptr, nullptr);
        loader->LoadAllMessages(nullptr);
    }
    ~LoadedModel()
    {
        session->LogOffFromStore();
        StopContactsApp(connection);
    }
};

void BM_Reload(benchmark::State &state)
{
    const int messages = int(state.range(0));
    const DeviceFolder &device = TheDevices().Get(messages);
    LoadedModel loaded(device);
    StoreNotifications notifications(*loaded.session, loaded.model, *loaded.grouper, *loaded.loader, nullptr);
    Clock::duration scanned{};
    Clock::duration total{};
    for (auto _ : state) {
        state.PauseTiming();
        TimeScan(device, &scanned);
        state.ResumeTiming();
        const Clock::time_point t0 = Clock::now();
        notifications.ReloadAfterStoreChange(true);
        total += Clock::now() - t0;
    }
    ModelLock guard(loaded.model.lock);
    state.counters["conversations"] = loaded.model.conversations.Count();
    PutRatio(state, scanned, total);
}

// Runs the event loop until `done` (looked at every 5 ms) or `ms` passed; answers `done`.
bool RunEventLoopUntil(const std::function<bool()> &done, int ms)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    poll.start(5);
    if (!done())
        loop.exec();
    return done();
}

// Whether the list's first row is the model's first conversation and that conversation's
// newest message is `body`: the list was filled again after the message arrived.
bool ListShowsOnTop(MainWindow &window, ModelTables &model, const QString &body)
{
    QListView *list = window.Parts().children.conversationList;
    ModelLock guard(model.lock);
    const ConversationTable &table = model.conversations;
    if (table.Count() == 0 || !list || list->model()->rowCount() == 0)
        return false;
    const Conversation &top = table.At(0);
    return top.messages.Count() > 0 && top.messages.At(top.messages.Count() - 1).body == body &&
           list->model()->index(0, 0).data(ItemDataRole).toInt() == top.contactId;
}

double Percentile(std::vector<double> samples, double fraction)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const auto at = std::min(samples.size() - 1, size_t(fraction * double(samples.size() - 1) + 0.5));
    return samples[at];
}

void BM_LiveReportShown(benchmark::State &state)
{
    const int messages = int(state.range(0));
    const DeviceFolder &device = TheDevices().Get(messages);
    MessageBoxRecorder boxes;
    App app(QStringList{QStringLiteral("--device"), device.Path()}, boxes);
    int code = 0;
    if (!app.CheckInstance(&code) || !app.StartUp() ||
        !RunEventLoopUntil([&] { return app.Window()->Parts().screens.LoadCompleted(); }, 120000)) {
        state.SkipWithError("the program did not reach its first screen");
        app.ShutDown();
        return;
    }
    app.Subsystems().Objects().settings.notify = 0;  // the desktop notice is another process's work
    MapiEnvironment env;
    env.device = device;
    std::unique_ptr<DeviceStore> deliverer;
    if (DeviceStore::Create(env, &deliverer) != S_OK) {
        state.SkipWithError("no second store connection");
        app.ShutDown();
        return;
    }
    MainWindow &window = *app.Window();
    QWidget *view = window.Parts().children.conversationList->viewport();
    const QDateTime firstTime = QDateTime::currentDateTimeUtc();
    std::vector<double> samples;
    int serial = 0;
    int walk = 10;
    for (auto _ : state) {
        // A conversation below the top: the message moves it up and the list is filled again.
        QString number;
        {
            ModelLock guard(app.Subsystems().Objects().model.lock);
            const ConversationTable &table = app.Subsystems().Objects().model.conversations;
            walk = (walk + 37) % std::max(table.Count(), 1);
            number = table.Valid(walk) && walk != 0 ? table.At(walk).number : table.At(table.Count() - 1).number;
        }
        const QString body = QStringLiteral("live message %1").arg(++serial);
        StoredMessage m;
        m.senderName = number;
        m.senderAddress = number;
        m.subject = body;
        m.deliveryTime = FileTimeFromDateTime(firstTime.addSecs(serial));
        m.modificationTime = m.deliveryTime;
        m.msgStatus = MSGSTATUS_SMS;
        m.messageClass = QStringLiteral("IPM.SMStext");
        QEventLoop loop;
        PaintWatch watch(view, [&] { return ListShowsOnTop(window, app.Subsystems().Objects().model, body); }, loop);
        bool timedOut = false;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [&] {
            timedOut = true;
            loop.quit();
        });
        if (deliverer->AddMessages(ROLE_INBOX, {m}, nullptr) != S_OK) {
            state.SkipWithError("the message could not be committed");
            break;
        }
        const Clock::time_point t0 = Clock::now();
        deadline.start(20000);
        loop.exec();
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        if (timedOut) {
            state.SkipWithError("the new message was not shown in time");
            break;
        }
        samples.push_back(seconds * 1000.0);
        state.SetIterationTime(seconds);
        RunEventLoopUntil([] { return false; }, 20);  // untimed: nothing spills into the next one
    }
    state.counters["median_ms"] = Percentile(samples, 0.5);
    state.counters["p99_ms"] = Percentile(samples, 0.99);
    state.counters["aim_ms"] = kLiveAimMs;
    deliverer.reset();
    app.ShutDown();
}

// The chat view over one conversation, on a 240x320 screen.
struct ChatScene {
    Settings settings;
    RenderContext context = MakeRenderContext(settings, {240, 320});
    ModelTables model;
    ZVMsgList list{model, context};
    explicit ChatScene(int messages)
    {
        const ContactIcons icons = LoadContactIcons(context.metrics);
        UseSharedIcons(context, icons.defaultContactPicture, icons.numberTypeIcons, icons.emoticonIcons);
        model.conversations.Append(BigConversation(messages));
        list.resize(240, 272);
    }
    // Opening as the shell does: measure, select the newest, show it, first paint.
    void Open()
    {
        model.conversations.ResetCachedHeights();
        list.SetCurrentConversation(0);
        list.PrepareMessageList();
        list.SetSelectedMessage(model.conversations.At(0).messages.Count() - 1);
        list.ScrollToLastItem();
        benchmark::DoNotOptimize(list.grab());
    }
};

void BM_OpenChat(benchmark::State &state)
{
    ChatScene scene(int(state.range(0)));
    for (auto _ : state)
        scene.Open();
    state.counters["aim_ms"] = kOpenAimMs;
}

void BM_ScrollChatPage(benchmark::State &state)
{
    ChatScene scene(int(state.range(0)));
    scene.Open();
    scene.list.ScrollToItem(0);
    for (auto _ : state) {
        // A page: the top item moves down by a control's height of items (the control's
        // own page step is a single item), then one repaint.
        bool moved = false;
        for (int passed = 0; passed < scene.list.height();) {
            passed += scene.list.MessageItemHeight(scene.list.TopItem());
            if (!scene.list.ScrollLineDown(false))
                break;
            moved = true;
        }
        benchmark::DoNotOptimize(scene.list.grab());
        if (!moved) {  // at the end: start again, untimed
            state.PauseTiming();
            scene.list.ScrollToItem(0);
            state.ResumeTiming();
        }
    }
    state.counters["aim_ms"] = kScrollAimMs;
}

BENCHMARK(BM_PlainSqliteScan)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_FullLoad)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_Reload)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_LiveReportShown)->Arg(100000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);
BENCHMARK(BM_OpenChat)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScrollChatPage)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // --make-device DIR N: writes the large device with N messages (N = 0: nothing, an
    // empty phone on first start) for scripts/bench-start.sh, and ends.
    if (argc == 4 && QByteArray(argv[1]) == "--make-device") {
        const int messages = QByteArray(argv[3]).toInt();
        if (messages > 0)
            zvbench::MakeLargeDevice(DeviceFolder(QString::fromLocal8Bit(argv[2])), messages);
        return 0;
    }
    // --plain-scan DIR: one plain scan of the device's rows in this fresh process, the
    // least a start that reads every row before its list can add to an empty start.
    if (argc == 3 && QByteArray(argv[1]) == "--plain-scan") {
        const QString path = DeviceFolder(QString::fromLocal8Bit(argv[2])).StorePath();
        const Clock::time_point t0 = Clock::now();
        const int64_t rows = zvbench::PlainSqliteScan(path);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        std::printf("plain scan %lld rows %.1f ms\n", static_cast<long long>(rows), ms);
        return rows > 0 ? 0 : 1;
    }
    // --stale DIR: the device's stored conversation list made stale, as any change to a
    // message would (its change counter moved), so the next start loads as it always did.
    if (argc == 3 && QByteArray(argv[1]) == "--stale") {
        std::unique_ptr<zv::mapi::StoreDatabase> db;
        const QString path = DeviceFolder(QString::fromLocal8Bit(argv[2])).FilePath(QStringLiteral("messages.db"));
        if (zv::mapi::StoreDatabase::Open(path, zv::DeviceDatabase::Mode::Existing, &db) != zv::S_OK)
            return 1;
        return db->Exec("UPDATE list_counters SET value = value + 1") ? 0 : 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
