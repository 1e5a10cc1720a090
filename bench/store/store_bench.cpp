// The message store read the way the full load reads it, beside a plain SQLite scan
// of the same rows, and the latency of a change report from another process.
//   cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_BENCH=ON
//   cmake --build build-bench --target store_bench && build-bench/bench/store/store_bench
//
// The store holds 50,000 messages: 25,000 received, 5,000 in the Outbox and 20,000
// in Sent Items, each sent or outgoing one with one recipient.
// BM_LoadThroughLayer: contents tables sorted newest first, one row per QueryRows, and
//   for every Outbox and Sent Items row the message opened and its recipient table read
//   one row per QueryRows.
// BM_PlainSqliteScan: the same rows and values with prepared statements on one connection.
// BM_ReportLatency: `zvdevice deliver` run as a separate process; the time from the
//   moment it stamps the message (just before it opens the store and commits) to the
//   report reaching the session's advise sink. A second counter gives the time from
//   starting the process to the report.
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapifolder.h"
#include "platform/mapi/mapifunctions.h"
#include "store/storesession.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <condition_variable>
#include <sqlite3.h>

using namespace zv;
using namespace zv::mapi;

namespace {

// Indices follow these counts in order: the first 25,000 are received, the next 5,000 go to the
// Outbox and the last 20,000 to Sent Items, 50,000 in all.
constexpr int kInbox = 25000;
constexpr int kOutbox = 5000;
constexpr int kSent = 20000;

// One device written in a temporary directory that lives as long as this object, so the store's
// files stay on disk for every benchmark that reads them. `env` is what both the layer read and
// the plain scan use to find the store.
struct Device {
    QTemporaryDir dir;
    MapiEnvironment env;

    // All 50,000 messages are built in memory first and written with one AddMessagesByRole call.
    // The time the write takes falls before any timed loop.
    Device()
    {
        env.device = DeviceFolder(dir.filePath(QStringLiteral("device")));
        std::unique_ptr<DeviceStore> store;
        DeviceStore::Create(env, &store);
        std::vector<std::pair<int32_t, StoredMessage>> messages;
        messages.reserve(kInbox + kOutbox + kSent);
        const int64_t base = FileTimeFromDateTime(QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC));
        for (int i = 0; i < kInbox + kOutbox + kSent; ++i) {
            StoredMessage m;
            // 700 numbers are reused, padded to five digits: i = 1403 gives 1403 % 700 = 3, so
            // "+447700900003". Contact names use the same remainder, so a number always goes with
            // the same name.
            const QString number = QStringLiteral("+4477009%1").arg(i % 700, 5, 10, QLatin1Char('0'));
            m.subject = QStringLiteral("Message %1: see you at the usual place around seven, bring the tickets").arg(i);
            // Each message is 600,000,000 ticks later than the one before it. A higher index is
            // therefore newer, and a newest-first read starts at the highest index of each folder.
            m.deliveryTime = base + int64_t(i) * 600000000;
            m.modificationTime = m.deliveryTime;
            m.msgStatus = MSGSTATUS_SMS;
            int32_t role = ROLE_INBOX;
            if (i < kInbox) {
                m.senderName = QStringLiteral("Contact %1").arg(i % 700);
                m.senderAddress = number;
                // Messages whose index is a multiple of three (0, 3, 6, …) stay unread; all others
                // are read.
                m.flags = i % 3 ? MSGFLAG_READ : 0;
            } else {
                // i in [25000, 30000) goes to the Outbox and i in [30000, 50000) to Sent Items.
                // Each gets the same sender address and exactly one MAPI_TO recipient, so each
                // adds one record when recipients are read.
                role = i < kInbox + kOutbox ? ROLE_OUTBOX : ROLE_SENT_ITEMS;
                m.senderAddress = QStringLiteral("+15550100");
                m.flags = MSGFLAG_READ;
                m.recipients.push_back({int32_t(MAPI_TO), QStringLiteral("SMS"), number,
                                        QStringLiteral("Contact %1").arg(i % 700)});
            }
            messages.emplace_back(role, std::move(m));
        }
        store->AddMessagesByRole(messages);
    }
};

// A function-local static, built on the first call by whichever read benchmark runs first. Both
// read benchmarks then read the same rows.
Device &TheDevice()
{
    static Device device;
    return device;
}

// What the loader keeps of each record, so neither side can skip the work.
struct Sums {
    // Both read benchmarks should end at 50,000 records: one per received row and one per
    // recipient row of an outgoing message.
    int64_t records = 0;
    int64_t chars = 0;
    void Add(const QString &a, const QString &b, const QString &c, int64_t time)
    {
        ++records;
        // Adding the time's low bit makes the time value count in the sum, so it has to be read.
        // For example, time 1001 adds 1 and time 1000 adds 0.
        chars += a.size() + b.size() + c.size() + (time & 1);
    }
};

// The folder opened from `entry` is sorted newest first, and one of two column layouts is chosen.
// Without recipients, a row is entry, sender name, subject, sender address, time, flags. With
// recipients, a row is entry, subject and the time named by `timeTag`. The row indices below
// depend on these layouts.
void ReadFolder(MapiSession *session, MsgStore *store, const QByteArray &entry, bool withRecipients,
                uint32_t timeTag, Sums &sums)
{
    MapiPtr<MapiUnknown> object;
    store->OpenEntry(entry, nullptr, 0, nullptr, object.Receive());
    void *raw = nullptr;
    object->QueryInterface(IID_IMAPIFolder, &raw);
    MapiPtr<MapiFolder> folder(static_cast<MapiFolder *>(raw));
    MapiPtr<MapiTable> table;
    folder->GetContentsTable(0, table.Receive());
    table->SortTable({{{PR_MESSAGE_DELIVERY_TIME, TABLE_SORT_DESCEND}}, 0, 0}, 0);
    if (withRecipients)
        table->SetColumns({PR_ENTRYID, PR_SUBJECT, timeTag}, 0);
    else
        table->SetColumns({PR_ENTRYID, PR_SENDER_NAME, PR_SUBJECT, PR_SENDER_EMAIL_ADDRESS,
                           PR_MESSAGE_DELIVERY_TIME, PR_MESSAGE_FLAGS}, 0);
    RowSet rows;
    // One row per QueryRows call, as the loader reads. The loop ends on a failed call or an empty
    // row set, which marks the end of the table.
    while (table->QueryRows(1, 0, &rows) == S_OK && rows.size() == 1) {
        const Row &row = rows[0];
        if (!withRecipients) {
            // Arguments go in the order name, address, subject, time + flags, the same order the
            // plain scan uses for received rows.
            sums.Add(row[1].str, row[3].str, row[2].str, row[4].ft + row[5].l);
            continue;
        }
        MapiPtr<MapiMessage> message;
        // A message that does not open is skipped and adds no records.
        if (folder->OpenEntry(row[0].bin, nullptr, 0, nullptr, message.Receive()) != S_OK)
            continue;
        MapiPtr<MapiTable> recipients;
        message->GetRecipientTable(0, recipients.Receive());
        RowSet recipientRows;
        while (recipients->QueryRows(1, 0, &recipientRows) == S_OK && recipientRows.size() == 1) {
            const PropValue *name = FindProp(recipientRows[0], PR_DISPLAY_NAME);
            const PropValue *address = FindProp(recipientRows[0], PR_EMAIL_ADDRESS);
            // A recipient row without a name or address still counts, with an empty string in its
            // place.
            sums.Add(name ? name->str : QString(), address ? address->str : QString(), row[1].str, row[2].ft);
        }
    }
    (void)session;
}

// Each iteration logs on anew and searches the stores table for the store named "SMS". Logon and
// store lookup are therefore part of the timed work.
void BM_LoadThroughLayer(benchmark::State &state)
{
    Device &device = TheDevice();
    Sums sums;
    for (auto _ : state) {
        sums = Sums();
        MapiPtr<MapiSession> session;
        MAPILogonEx(device.env, 0, {}, {}, 0, session.Receive());
        MapiPtr<MapiTable> stores;
        session->GetMsgStoresTable(MAPI_UNICODE, stores.Receive());
        stores->SetColumns({PR_DISPLAY_NAME, PR_ENTRYID}, 0);
        MapiPtr<MsgStore> store;
        RowSet rows;
        while (stores->QueryRows(1, 0, &rows) == S_OK && rows.size() == 1) {
            if (rows[0][0].str == QLatin1String("SMS")) {
                session->OpenMsgStore(0, rows[0][1].bin, nullptr, 0, store.Receive());
                break;
            }
        }
        QByteArray inbox;
        store->GetReceiveFolder(QString(), MAPI_UNICODE, &inbox);
        Row props;
        // props[0] is the Outbox entry and props[1] is the Sent Items entry, in the order the tags
        // are asked for. The Outbox read uses the last modification time and Sent Items uses the
        // delivery time.
        store->GetProps({PR_IPM_OUTBOX_ENTRYID, PR_IPM_SENTMAIL_ENTRYID}, MAPI_UNICODE, &props);
        ReadFolder(session.Get(), store.Get(), inbox, false, 0, sums);
        ReadFolder(session.Get(), store.Get(), props[0].bin, true, PR_LAST_MODIFICATION_TIME, sums);
        ReadFolder(session.Get(), store.Get(), props[1].bin, true, PR_MESSAGE_DELIVERY_TIME, sums);
        benchmark::DoNotOptimize(sums.chars);
    }
    // Reports the record count of the last iteration only, since `sums` is reset at the start of
    // each one.
    state.counters["records"] = static_cast<double>(sums.records);
}

// SQLite's usual order is followed: the UTF-16 text is fetched before its byte count. The byte
// count halved is the number of QChars. A NULL column gives a null QString.
QString Text16(sqlite3_stmt *q, int column)
{
    const void *text = sqlite3_column_text16(q, column);
    return text ? QString(static_cast<const QChar *>(text), sqlite3_column_bytes16(q, column) / 2) : QString();
}

// Each iteration opens a new read-only connection and prepares its statements inside the timed
// loop, matching the per-iteration logon of the layer read.
void BM_PlainSqliteScan(benchmark::State &state)
{
    Device &device = TheDevice();
    Sums sums;
    for (auto _ : state) {
        sums = Sums();
        sqlite3 *db = nullptr;
        sqlite3_open_v2(QFile::encodeName(device.env.device.StorePath()).constData(), &db,
                        SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *folders = nullptr;
        // Ordering by role reads role 1 first, then 2, then 3. Role 1 takes the received-message
        // path below.
        sqlite3_prepare_v2(db, "SELECT f.id, f.role FROM folders f JOIN stores s ON s.id = f.store_id"
                               " WHERE s.name = 'SMS' AND f.role IN (1, 2, 3) ORDER BY f.role", -1, &folders, nullptr);
        sqlite3_stmt *inbox = nullptr;
        sqlite3_prepare_v2(db, "SELECT entry, sender_name, subject, sender_address, delivery_time, flags FROM messages"
                               " WHERE folder_id = ? ORDER BY delivery_time DESC, id DESC", -1, &inbox, nullptr);
        sqlite3_stmt *sent = nullptr;
        sqlite3_prepare_v2(db, "SELECT id, entry, subject, modification_time, delivery_time FROM messages"
                               " WHERE folder_id = ? ORDER BY delivery_time DESC, id DESC", -1, &sent, nullptr);
        sqlite3_stmt *recipients = nullptr;
        sqlite3_prepare_v2(db, "SELECT display_name, address FROM recipients WHERE message_id = ? ORDER BY id", -1,
                           &recipients, nullptr);
        while (sqlite3_step(folders) == SQLITE_ROW) {
            const int64_t folder = sqlite3_column_int64(folders, 0);
            const int role = sqlite3_column_int(folders, 1);
            if (role == 1) {
                sqlite3_bind_int64(inbox, 1, folder);
                while (sqlite3_step(inbox) == SQLITE_ROW) {
                    // The entry blob is copied and kept from being optimised away, matching the
                    // entry column the layer read fetches.
                    const QByteArray entry(static_cast<const char *>(sqlite3_column_blob(inbox, 0)),
                                           sqlite3_column_bytes(inbox, 0));
                    benchmark::DoNotOptimize(entry.data());
                    sums.Add(Text16(inbox, 1), Text16(inbox, 3), Text16(inbox, 2),
                             sqlite3_column_int64(inbox, 4) + sqlite3_column_int(inbox, 5));
                }
                // Each statement is reset after its rows are used so it can be bound again for the
                // next folder or message.
                sqlite3_reset(inbox);
                continue;
            }
            sqlite3_bind_int64(sent, 1, folder);
            while (sqlite3_step(sent) == SQLITE_ROW) {
                const QByteArray entry(static_cast<const char *>(sqlite3_column_blob(sent, 1)),
                                       sqlite3_column_bytes(sent, 1));
                benchmark::DoNotOptimize(entry.data());
                const QString subject = Text16(sent, 2);
                // Role 2 takes modification_time (column 3) and the other roles take delivery_time
                // (column 4). This pairs with the `timeTag` each folder gets in the layer read.
                const int64_t time = sqlite3_column_int64(sent, role == 2 ? 3 : 4);
                // The recipient query is keyed by the message's row id in column 0, not by its
                // entry.
                sqlite3_bind_int64(recipients, 1, sqlite3_column_int64(sent, 0));
                while (sqlite3_step(recipients) == SQLITE_ROW)
                    sums.Add(Text16(recipients, 0), Text16(recipients, 1), subject, time);
                sqlite3_reset(recipients);
            }
            sqlite3_reset(sent);
        }
        // All four statements are finalised before the connection closes.
        for (sqlite3_stmt *q : {folders, inbox, sent, recipients})
            sqlite3_finalize(q);
        sqlite3_close(db);
        benchmark::DoNotOptimize(sums.chars);
    }
    state.counters["records"] = static_cast<double>(sums.records);
}

// Uses a fresh empty device of its own, not the 50,000-message one. The sink may report on another
// thread, so `reports` and `reportedAt` are written under `lock`. Times are wall-clock UTC because
// the interval is measured against a stamp that another process stores in the message.
void BM_ReportLatency(benchmark::State &state)
{
    QTemporaryDir dir;
    std::mutex lock;
    std::condition_variable changed;
    int reports = 0;
    QDateTime reportedAt;
    StoreSessionContext context;
    context.env.device = DeviceFolder(dir.filePath(QStringLiteral("device")));
    context.onNotify = [&](uint32_t, const Notification *) {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        std::lock_guard guard(lock);
        ++reports;
        reportedAt = now;
        changed.notify_all();
    };
    StoreSession session(context);
    if (!session.LogOnToStore(nullptr)) {
        state.SkipWithError("logon failed");
        return;
    }
    double fromStart = 0;
    int runs = 0;
    for (auto _ : state) {
        const QDateTime started = QDateTime::currentDateTimeUtc();
        // Only a report counted after this value ends the wait below.
        const int before = reports;
        QProcess deliver;
        // Without --time, deliver stamps the message with the moment it starts its work.
        deliver.start(QStringLiteral(ZVDEVICE_PATH),
                      {QStringLiteral("--device"), context.env.device.Path(), QStringLiteral("deliver"),
                       QStringLiteral("--from"), QStringLiteral("+15551234"), QStringLiteral("latency")});
        // The process gets 10 s to finish. A nonzero exit code stops the benchmark with its error
        // output.
        deliver.waitForFinished(10000);
        if (deliver.exitCode() != 0) {
            state.SkipWithError(deliver.readAllStandardError().constData());
            break;
        }
        std::unique_lock guard(lock);
        // Waits up to 5 s for a report newer than `before`.
        changed.wait_for(guard, std::chrono::seconds(5), [&] { return reports > before; });
        // The delivery time deliver stamped: the newest Inbox message's.
        std::unique_ptr<DeviceStore> store;
        // The stamp is read back through a second store connection. The first message in the SMS
        // Inbox's list is taken as the one just delivered.
        DeviceStore::Create(context.env, &store);
        std::vector<ListedFolder> folders;
        store->List(&folders);
        int64_t stamped = 0;
        for (const ListedFolder &f : folders) {
            if (f.storeName == QLatin1String("SMS") && f.role == ROLE_INBOX && !f.messages.empty())
                stamped = f.messages.front().message.deliveryTime;
        }
        // For example, a stamp at 12:00:00.000 and a report at 12:00:00.018 give 18 ms, which
        // becomes 0.018 s for SetIterationTime. A negative difference is recorded as 0.
        const double latency = static_cast<double>(DateTimeFromFileTime(stamped).msecsTo(reportedAt)) / 1000.0;
        state.SetIterationTime(std::max(latency, 0.0));
        // This interval also includes starting the delivering process. It is averaged over the
        // completed runs into start_to_sink_ms.
        fromStart += static_cast<double>(started.msecsTo(reportedAt));
        ++runs;
    }
    state.counters["start_to_sink_ms"] = runs ? fromStart / runs : 0;
    session.LogOffFromStore();
}

}  // namespace

BENCHMARK(BM_LoadThroughLayer)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PlainSqliteScan)->Unit(benchmark::kMillisecond)->Iterations(5);
// With manual time, only the stamp-to-sink latencies are timed. Process start, the wait and the
// read-back are left out.
BENCHMARK(BM_ReportLatency)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

int main(int argc, char **argv)
{
    // A core application object is made before the benchmarks so Qt's process and file classes
    // have one, without any GUI.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
