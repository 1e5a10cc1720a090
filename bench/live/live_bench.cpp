// The running program on the large device (50,000 messages, see bench/support):
// how soon a message committed to the store by another connection is on screen, and
// what one reload after a store change costs beside the full load and a plain scan.
//   scripts/bench.sh live
//   (or: cmake --build build-bench --target live_bench && build-bench/bench/live/live_bench)
//
// The whole program is started once through App, as main() starts it, on Qt's
// offscreen platform, and waits for its first screen. The store comparisons run first,
// while the device holds exactly 50,000 messages; every delivery adds one.
//
// BM_StartUpLoad: the program's own first load, from StartUp to the first screen (once).
// BM_Reload: StoreNotifications::ReloadAfterStoreChange(true) on the running program's
//   session, model and grouping, on a thread of its own as the store's reports run it
//   (the program's own report handling stays as it is; nothing is delivered meanwhile).
//   ui_ms is the window's share afterwards (the lists filled again), untimed.
// BM_FullLoad, BM_PlainSqliteScan: the load without a program, and the plain scan of
//   the same rows, on the same device in the same run (as bench/load measures them).
// BM_NewMessageShown/<screen>_<to>: per iteration one received message is committed
//   with DeviceStore::AddMessages on a store connection of its own (what `zvdevice
//   deliver` does); the clock starts when the commit returns and stops when the event
//   loop has finished the dispatch in which the last view concerned was painted
//   showing the state after the message:
//     main           the conversation list on Main; the message goes to a conversation
//                    below the top, so the list is filled again with it on top.
//     chat, twoline  a conversation open in the chat view (ONELINE 2) or the two-line
//                    list (ONELINE 0). "open": the message goes to that conversation and
//                    the view must show it selected as the newest. "other": it goes to
//                    a conversation below the top; the hidden conversation list must be
//                    filled again with it first, then the open conversation's view be
//                    painted again (the program shows it again after every new message).
//   Counters: median_ms and p99_ms of the iterations (the time column is their mean).
//   Between iterations the loop runs 20 ms more, untimed, so nothing left from one
//   message falls into the next one's time. Desktop notices are off (another process
//   shows them).
#include "largedevice.h"
#include "paintwatch.h"

#include "model/modeltables.h"
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapidefs.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/storedatabase.h"
#include "platform/ui/messageboxrecorder.h"
#include "render/zvmsglist.h"
#include "resources/controlids.h"
#include "settings/settings.h"
#include "shell/app.h"
#include "shell/mainwindow.h"
#include "shell/programsubsystems.h"
#include "shell/storeconnection.h"
#include "store/storenotifications.h"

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
#include <functional>
#include <thread>
#include <vector>

using namespace zv;
using zvbench::PaintWatch;
using namespace zv::mapi;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTimeoutMs = 20000;  // one message not shown by then ends the run with an error
constexpr int kSettleMs = 20;      // untimed event loop between two messages
constexpr int kOpenRow = 10;       // the conversation opened (its row on Main at the start)

// Runs the event loop, sleeping while nothing happens, until `done` (looked at every
// 5 ms) or `ms` passed; answers `done`.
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

void RunEventLoopFor(int ms)
{
    RunEventLoopUntil([] { return false; }, ms);
}

// The whole program on the large device, up to its first screen, and a second store
// connection that delivers. Made once; shut down at exit.
struct LiveProgram {
    QTemporaryDir dir;
    DeviceFolder device{dir.filePath(QStringLiteral("device"))};
    MessageBoxRecorder boxes;
    std::unique_ptr<App> app;
    std::unique_ptr<DeviceStore> deliverer;
    double startUpMs = 0;
    bool started = false;

    LiveProgram()
    {
        zvbench::MakeLargeDevice(device);
        app = std::make_unique<App>(QStringList{QStringLiteral("--device"), device.Path()}, boxes);
        int code = 0;
        QElapsedTimer clock;
        clock.start();
        if (!app->CheckInstance(&code) || !app->StartUp())
            return;
        RunEventLoopUntil([this] { return app->Window()->Parts().screens.LoadCompleted(); },
                          120000);
        startUpMs = double(clock.nsecsElapsed()) / 1e6;
        MapiEnvironment env;
        env.device = device;
        started = app->Window()->Parts().screens.State() == ScreenState::Main &&
                  DeviceStore::Create(env, &deliverer) == S_OK;
    }
    ~LiveProgram() { app->ShutDown(); }

    MainWindow &Window() { return *app->Window(); }
    ModelTables &Model() { return app->Subsystems().Objects().model; }
};

std::unique_ptr<LiveProgram> g_program;

LiveProgram *Program(benchmark::State &state)
{
    if (!g_program)
        g_program = std::make_unique<LiveProgram>();
    if (!g_program->started) {
        state.SkipWithError("the program did not reach its first screen");
        return nullptr;
    }
    return g_program.get();
}

enum class Screen { Main, Chat, TwoLine };
enum class To { Open, Other };

// Whether the conversation list's first row is the model's first conversation and that
// conversation holds `body` as its newest message: the list was filled after it arrived.
bool ListShowsOnTop(LiveProgram &p, const QString &body)
{
    QListView *list = p.Window().Parts().children.conversationList;
    ModelLock guard(p.Model().lock);
    const ConversationTable &table = p.Model().conversations;
    if (table.Count() == 0 || !list || list->model()->rowCount() == 0)
        return false;
    const Conversation &top = table.At(0);
    return top.messages.Count() > 0 && top.messages.At(top.messages.Count() - 1).body == body &&
           list->model()->index(0, 0).data(ItemDataRole).toInt() == top.contactId;
}

// Whether the open conversation's newest message is `body` and the view shows it
// selected (the chat) or has its row selected (the list formats).
bool OpenViewShows(LiveProgram &p, Screen screen, const QString &body)
{
    int count = 0;
    {
        ModelLock guard(p.Model().lock);
        const ConversationTable &table = p.Model().conversations;
        const int current = p.Model().CurrentConversation();
        if (!table.Valid(current))
            return false;
        const Conversation &c = table.At(current);
        count = c.messages.Count();
        if (count == 0 || c.messages.At(count - 1).body != body)
            return false;
    }
    if (screen == Screen::Chat) {
        const auto *chat = qobject_cast<ZVMsgList *>(p.Window().Parts().children.messageView);
        return chat && chat->SelectedMessage() == count - 1;
    }
    QListView *list = p.Window().Parts().children.messageList;
    return list && list->model()->rowCount() == count && list->currentIndex().row() == count - 1;
}

// Puts the program on `screen`: Main, or conversation kOpenRow open in that format.
bool ShowScreen(LiveProgram &p, Screen screen)
{
    Screens &screens = p.Window().Parts().screens;
    screens.ShowMainScreen();
    RunEventLoopFor(kSettleMs);
    if (screen == Screen::Main)
        return screens.State() == ScreenState::Main;
    p.app->Subsystems().Objects().settings.oneLine = screen == Screen::Chat ? ONELINE_VARIABLE : ONELINE_TWO_LINES;
    screens.OpenConversation(kOpenRow);
    RunEventLoopFor(kSettleMs);
    return screens.State() == ScreenState::ConversationView;
}

QString OpenNumber(LiveProgram &p)
{
    ModelLock guard(p.Model().lock);
    const int current = p.Model().CurrentConversation();
    return p.Model().conversations.Valid(current) ? p.Model().conversations.At(current).number : QString();
}

// A number whose conversation is neither the open one nor at the top: the message moves
// it up, so the conversation list is filled again. Walks through the conversations.
QString OtherNumber(LiveProgram &p, int &walk)
{
    ModelLock guard(p.Model().lock);
    const ConversationTable &table = p.Model().conversations;
    const int current = p.Model().CurrentConversation();
    for (int tries = 0; tries < table.Count(); ++tries) {
        walk = (walk + 37) % table.Count();
        if (walk != 0 && walk != current)
            return table.At(walk).number;
    }
    return {};
}

double Percentile(std::vector<double> samples, double fraction)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const auto at = std::min(samples.size() - 1, size_t(fraction * double(samples.size() - 1) + 0.5));
    return samples[at];
}

void BM_StartUpLoad(benchmark::State &state)
{
    LiveProgram *p = Program(state);
    if (!p)
        return;
    for (auto _ : state)
        state.SetIterationTime(p->startUpMs / 1000.0);
    ModelLock guard(p->Model().lock);
    state.counters["conversations"] = p->Model().conversations.Count();
}
BENCHMARK(BM_StartUpLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_Reload(benchmark::State &state)
{
    LiveProgram *p = Program(state);
    if (!p)
        return;
    if (!ShowScreen(*p, Screen::Main)) {
        state.SkipWithError("the screen could not be shown");
        return;
    }
    const ProgramObjects program = p->app->Subsystems().Objects();
    StoreConnection &store = program.store;
    StoreNotifications notifications(*store.Session(), program.model, program.grouper, *store.Loader(), nullptr);
    double uiMs = 0;
    for (auto _ : state) {
        const Clock::time_point t0 = Clock::now();
        std::thread reports([&] { notifications.ReloadAfterStoreChange(true); });
        reports.join();
        const Clock::time_point t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        QCoreApplication::processEvents();
        uiMs = std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
        RunEventLoopFor(kSettleMs);
    }
    state.counters["ui_ms"] = uiMs;
    ModelLock guard(p->Model().lock);
    state.counters["conversations"] = p->Model().conversations.Count();
}
BENCHMARK(BM_Reload)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_FullLoad(benchmark::State &state)
{
    LiveProgram *p = Program(state);
    if (!p)
        return;
    int conversations = 0;
    for (auto _ : state)
        conversations = zvbench::FullLoad(p->device);
    state.counters["conversations"] = conversations;
}
BENCHMARK(BM_FullLoad)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PlainSqliteScan(benchmark::State &state)
{
    LiveProgram *p = Program(state);
    if (!p)
        return;
    const QString path = p->device.StorePath();
    int64_t rows = 0;
    for (auto _ : state)
        rows = zvbench::PlainSqliteScan(path);
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_PlainSqliteScan)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_NewMessageShown(benchmark::State &state, Screen screen, To to)
{
    LiveProgram *p = Program(state);
    if (!p)
        return;
    if (!ShowScreen(*p, screen)) {
        state.SkipWithError("the screen could not be shown");
        return;
    }
    p->app->Subsystems().Objects().settings.notify = 0;  // the desktop notice is another process's work
    // Each message is a second newer than the one before: the program orders messages to
    // the second and puts one that ties with a shown message before it.
    static int serial = 0;
    static const QDateTime firstTime = QDateTime::currentDateTimeUtc();
    int walk = kOpenRow;
    std::vector<double> samples;
    QWidget *view = screen == Screen::Main ? p->Window().Parts().children.conversationList->viewport()
                    : screen == Screen::Chat ? p->Window().Parts().children.messageView
                                             : p->Window().Parts().children.messageList->viewport();
    for (auto _ : state) {
        const QString number = to == To::Open ? OpenNumber(*p) : OtherNumber(*p, walk);
        const QString body = QStringLiteral("live message %1").arg(++serial);
        StoredMessage m;
        m.senderName = number;
        m.senderAddress = number;
        m.subject = body;
        m.deliveryTime = FileTimeFromDateTime(firstTime.addSecs(serial));
        m.modificationTime = m.deliveryTime;
        m.msgStatus = MSGSTATUS_SMS;
        m.messageClass = QStringLiteral("IPM.SMStext");

        // Main and "other" need the conversation list filled with the message first.
        // On Main that is the painted list itself; with a conversation open the list is
        // hidden and never painted, so its refill is seen on its rows, and the open view
        // counts only when painted after it.
        QEventLoop loop;
        bool listFilled = false;
        QMetaObject::Connection filled;
        std::function<bool()> shown;
        if (screen == Screen::Main) {
            shown = [&] { return ListShowsOnTop(*p, body); };
        } else if (to == To::Open) {
            shown = [&] { return OpenViewShows(*p, screen, body); };
        } else {
            filled = QObject::connect(p->Window().Parts().children.conversationList->model(),
                                      &QAbstractItemModel::rowsInserted, [&] {
                                          if (!listFilled)
                                              listFilled = ListShowsOnTop(*p, body);
                                      });
            shown = [&] { return listFilled; };
        }
        PaintWatch watch(view, shown, loop);
        bool timedOut = false;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, [&] {
            timedOut = true;
            loop.quit();
        });

        const Result r = p->deliverer->AddMessages(ROLE_INBOX, {m}, nullptr);
        const Clock::time_point t0 = Clock::now();
        if (r != S_OK) {
            state.SkipWithError("the message could not be committed");
            break;
        }
        deadline.start(kTimeoutMs);
        loop.exec();
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        QObject::disconnect(filled);
        if (timedOut) {
            state.SkipWithError("the new message was not shown in time");
            break;
        }
        samples.push_back(seconds * 1000.0);
        state.SetIterationTime(seconds);
        RunEventLoopFor(kSettleMs);
    }
    state.counters["median_ms"] = Percentile(samples, 0.5);
    state.counters["p99_ms"] = Percentile(samples, 0.99);
    {
        ModelLock guard(p->Model().lock);
        int messages = 0;
        for (const Conversation &c : p->Model().conversations)
            messages += c.messages.Count();
        state.counters["messages"] = messages;
    }
}
BENCHMARK_CAPTURE(BM_NewMessageShown, main_other, Screen::Main, To::Other)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);
BENCHMARK_CAPTURE(BM_NewMessageShown, chat_open, Screen::Chat, To::Open)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);
BENCHMARK_CAPTURE(BM_NewMessageShown, chat_other, Screen::Chat, To::Other)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);
BENCHMARK_CAPTURE(BM_NewMessageShown, twoline_open, Screen::TwoLine, To::Open)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);
BENCHMARK_CAPTURE(BM_NewMessageShown, twoline_other, Screen::TwoLine, To::Other)
    ->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

}  // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_program.reset();
    return 0;
}
