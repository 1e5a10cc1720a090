// Sending 1,000 texts the way the program does, with the device's messaging system on
// a thread of its own and the instant transport, beside the same 1,000 as plain SQLite
// inserts.
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BENCH=ON -DZV_TESTS=OFF
//   cmake --build build-bench --target send_bench && build-bench/bench/send/send_bench
// (or scripts/bench.sh send)
//
// BM_SendThroughRunner: for each text, the time from the start of the program's
//   SubmitTextMessage (open Drafts, CreateMessage, ModifyRecipients, SmsGetPhoneNumber,
//   SetProps, SubmitMessage; then MailSyncMessages) to its moved-into-Sent-Items report
//   reaching the program's advise sink. One
//   text at a time, as a user sends them: the next starts when the last one's report
//   came. Counters: median_ms and p99_ms per text, total_s for the 1,000.
// BM_PlainSqliteInserts: each text as one transaction inserting a message row and a
//   recipient row on a plain connection (WAL, synchronous NORMAL, as the store's).
#include "model/modeltables.h"
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapifunctions.h"
#include "platform/messaging/messagingrunner.h"
#include "store/messagesender.h"
#include "store/storesession.h"

#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <sqlite3.h>

using namespace zv;
using namespace zv::mapi;

namespace {

constexpr int kTexts = 1000;
using Clock = std::chrono::steady_clock;

// Notes when each message arrives in Sent Items.
class SentSink final : public IMapiAdviseSink {
public:
    explicit SentSink(QByteArray sentFolder) : m_sent(std::move(sentFolder)) {}
    Result QueryInterface(const Guid &, void **out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return 2; }
    uint32_t Release() override { return 1; }  // lives on the benchmark's stack
    uint32_t OnNotify(uint32_t count, const Notification *n) override
    {
        const Clock::time_point now = Clock::now();
        std::lock_guard guard(m_lock);
        for (uint32_t i = 0; i < count; ++i) {
            if (n[i].ulEventType == fnevObjectMoved && n[i].parentId == m_sent)
                m_arrived.emplace(n[i].entryId, now);
        }
        m_changed.notify_all();
        return 0;
    }
    /// When `entry` arrived in Sent Items (waits for it, at most 30 s).
    Clock::time_point WaitFor(const QByteArray &entry)
    {
        std::unique_lock guard(m_lock);
        m_changed.wait_for(guard, std::chrono::seconds(30), [&] { return m_arrived.count(entry) != 0; });
        auto it = m_arrived.find(entry);
        return it == m_arrived.end() ? Clock::now() : it->second;
    }

private:
    QByteArray m_sent;
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::map<QByteArray, Clock::time_point> m_arrived;
};

// The program's side: its store session and its sender, as the program makes them.
struct Program {
    Program(const DeviceFolder &device, MessagingRunner *runner, SentSink &sink)
    {
        StoreSessionContext context;
        context.env.device = device;
        context.env.mailSync = [runner](const QString &, uint32_t) {
            runner->Wake();
            return S_OK;
        };
        context.onNotify = [&sink](uint32_t count, const Notification *n) { sink.OnNotify(count, n); };
        session = std::make_unique<StoreSession>(std::move(context));
        session->LogOnToStore(nullptr);
        sender = std::make_unique<MessageSender>(*session, model);
    }
    ~Program() { session->LogOffFromStore(); }

    // One send as the program makes it (SendTextMessage without the wait cursor): the
    // submit, then the synchronisation request. Answers the message's entry identifier.
    QByteArray Submit(const QString &name, const QString &number, const QString &text)
    {
        sender->SubmitTextMessage(nullptr, name, number, text);
        MailSyncMessages(session->Environment(), QStringLiteral("SMS"), 9);
        ModelLock guard(model.lock);
        return model.sending.ownDraftEntry;
    }

    ModelTables model;
    std::unique_ptr<StoreSession> session;
    std::unique_ptr<MessageSender> sender;
};

// The entry identifier of the device's Sent Items folder.
QByteArray SentFolder(const DeviceFolder &device)
{
    MapiEnvironment env;
    env.device = device;
    std::unique_ptr<DeviceStore> store;
    DeviceStore::Create(env, &store);
    SmsSetPhoneNumber(env, QStringLiteral("+15550100"));
    std::vector<ListedFolder> folders;
    store->List(&folders);
    for (const ListedFolder &f : folders) {
        if (f.storeName == QLatin1String("SMS") && f.role == ROLE_SENT_ITEMS)
            return f.entry;
    }
    return {};
}

QString Text(int i)
{
    return QStringLiteral("Message %1: see you at the usual place around seven, bring the tickets").arg(i);
}

void Report(benchmark::State &state, std::vector<double> ms, double totalSeconds)
{
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["p99_ms"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["total_s"] = totalSeconds;
}

double Ms(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_SendThroughRunner(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        const DeviceFolder device(dir.filePath(QStringLiteral("device")));
        SentSink sink(SentFolder(device));
        std::unique_ptr<MessagingRunner> runner = MessagingRunner::Start(device);
        auto program = std::make_unique<Program>(device, runner.get(), sink);
        std::vector<double> ms;
        ms.reserve(kTexts);
        const Clock::time_point begin = Clock::now();
        for (int i = 0; i < kTexts; ++i) {
            const Clock::time_point start = Clock::now();
            const QByteArray entry = program->Submit(QStringLiteral("Contact %1").arg(i % 50),
                                                QStringLiteral("+4477009%1").arg(i % 50, 5, 10, QLatin1Char('0')), Text(i));
            ms.push_back(Ms(sink.WaitFor(entry) - start));
        }
        const double total = std::chrono::duration<double>(Clock::now() - begin).count();
        program.reset();
        runner.reset();
        Report(state, std::move(ms), total);
    }
}

void BM_PlainSqliteInserts(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        sqlite3 *db = nullptr;
        sqlite3_open(QFile::encodeName(dir.filePath(QStringLiteral("plain.db"))).constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                         "CREATE TABLE messages(id INTEGER PRIMARY KEY, subject TEXT, flags INTEGER);"
                         "CREATE TABLE recipients(id INTEGER PRIMARY KEY, message_id INTEGER, address TEXT, name TEXT);",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt *message = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO messages(subject, flags) VALUES(?, 8)", -1, &message, nullptr);
        sqlite3_stmt *recipient = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO recipients(message_id, address, name) VALUES(?, ?, ?)", -1, &recipient,
                           nullptr);
        std::vector<double> ms;
        ms.reserve(kTexts);
        const Clock::time_point begin = Clock::now();
        for (int i = 0; i < kTexts; ++i) {
            const Clock::time_point start = Clock::now();
            const QString text = Text(i);
            const QString number = QStringLiteral("+4477009%1").arg(i % 50, 5, 10, QLatin1Char('0'));
            const QString name = QStringLiteral("Contact %1").arg(i % 50);
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            sqlite3_bind_text16(message, 1, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
            sqlite3_step(message);
            sqlite3_reset(message);
            sqlite3_bind_int64(recipient, 1, sqlite3_last_insert_rowid(db));
            sqlite3_bind_text16(recipient, 2, number.utf16(), int(number.size() * 2), SQLITE_TRANSIENT);
            sqlite3_bind_text16(recipient, 3, name.utf16(), int(name.size() * 2), SQLITE_TRANSIENT);
            sqlite3_step(recipient);
            sqlite3_reset(recipient);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            ms.push_back(Ms(Clock::now() - start));
        }
        const double total = std::chrono::duration<double>(Clock::now() - begin).count();
        sqlite3_finalize(message);
        sqlite3_finalize(recipient);
        sqlite3_close(db);
        Report(state, std::move(ms), total);
    }
}

}  // namespace

BENCHMARK(BM_SendThroughRunner)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PlainSqliteInserts)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
