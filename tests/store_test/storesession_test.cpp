// The store session: logon, finding the "SMS" store, the advise registration, and
// every failure text the user can be shown on the way.
#include "boxtextrecorder.h"
#include "platform/mapi/devicestore.h"
#include "store/storesession.h"
#include "foreignfile.h"
#include "tempdevice.h"

#include <QFile>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <future>
#include <gtest/gtest.h>

using namespace zv;
using namespace zv::mapi;

namespace {

// A session on a temporary device whose message boxes are recorded.
struct SessionFixture {
    zvtest::TempDevice device;
    FaultPlan faults{kMapiFaultPoints};
    QStringList shown;  // texts of the boxes, in order
    zvtest::BoxTextRecorder boxHost{shown};
    std::mutex reportsLock;
    std::condition_variable reportsChanged;
    std::vector<Notification> reports;  // what the sink received
    std::unique_ptr<StoreSession> session;

    explicit SessionFixture(const QStringList &stores = {})
    {
        MapiEnvironment env{device.Device(), &faults, {}};
        std::unique_ptr<DeviceStore> admin;  // the store a new device comes with
        EXPECT_EQ(DeviceStore::Create(env, &admin), S_OK);
        if (!stores.isEmpty()) {
            EXPECT_EQ(admin->ReplaceStores(stores), S_OK);
        }
        StoreSessionContext context;
        context.env = env;
        context.boxes = &boxHost;
        context.onNotify = [this](uint32_t count, const Notification *n) {
            std::lock_guard guard(reportsLock);
            reports.insert(reports.end(), n, n + count);
            reportsChanged.notify_all();
        };
        session = std::make_unique<StoreSession>(context);
    }
    std::vector<Notification> WaitForReports(size_t count)
    {
        std::unique_lock guard(reportsLock);
        reportsChanged.wait_for(guard, std::chrono::seconds(5), [&] { return reports.size() >= count; });
        return reports;
    }
    QByteArray StoreEntry(int row)
    {
        MapiPtr<MapiTable> table;
        session->Session()->GetMsgStoresTable(0, table.Receive());
        RowSet rows;
        table->QueryRows(100, 0, &rows);
        return rows.at(static_cast<size_t>(row)).at(0).bin;  // default columns: PR_ENTRYID first
    }
};

}  // namespace

// The store table is read row by row and the first store named exactly "SMS" wins:
// not "sms", not "SMS " and not a later "SMS".
TEST(StoreSession, FirstExactSmsWins)
{
    const struct {
        const char *name;     // case
        QStringList stores;   // the table, in order
        int expected;         // row that must open; -1 none
    } cases[] = {
        {"lower case first", {"sms", "SMS"}, 1},
        {"first of two", {"E-mail", "SMS", "SMS"}, 1},
        {"padded is not it", {"SMS ", "Sms"}, -1},
        {"none", {"E-mail"}, -1},
        {"empty table", {}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture f(c.stores.isEmpty() ? QStringList{QStringLiteral("placeholder")} : c.stores);
        if (c.stores.isEmpty()) {
            std::unique_ptr<DeviceStore> admin;
            ASSERT_EQ(DeviceStore::Create(f.session->Environment(), &admin), S_OK);
            ASSERT_EQ(admin->ReplaceStores({}), S_OK);
        }
        f.session->LogOnToStore(nullptr);
        f.shown.clear();
        const bool opened = f.session->OpenSmsStore(nullptr);
        EXPECT_EQ(opened, c.expected >= 0);
        if (opened) {
            EXPECT_EQ(f.session->SmsStore()->EntryId(), f.StoreEntry(c.expected));
        }
        EXPECT_TRUE(f.shown.isEmpty()) << qPrintable(f.shown.join(QLatin1Char('|')));
        f.session->ReleaseSmsStore();
        EXPECT_EQ(f.session->SmsStore(), nullptr);
    }
}

// Each way of failing to open the store shows its own text exactly; the store slot
// is left empty and the lock free, so the next operation can try again.
TEST(StoreSession, OpenSmsStoreFailureTexts)
{
    const struct {
        const char *operation;  // planned failure; null: no logon at all
        const char *text;       // the box shown
    } cases[] = {
        {nullptr, "NULL session."},
        {"Mapi.Session.GetMsgStoresTable", "get msg store table FAiled."},
        {"Mapi.StoresTable.QueryRows", "query rows FAiled."},
        {"Mapi.Session.OpenMsgStore", "Openmsgstore Failed."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        SessionFixture f;
        if (c.operation) {
            ASSERT_TRUE(f.session->LogOnToStore(nullptr));
            f.faults.Fail(c.operation, E_FAIL, 1);
        }
        f.shown.clear();
        EXPECT_FALSE(f.session->OpenSmsStore(nullptr));
        EXPECT_EQ(f.shown, QStringList{QLatin1String(c.text)});
        EXPECT_EQ(f.session->SmsStore(), nullptr);
        f.session->ReleaseSmsStore();
        if (c.operation) {
            EXPECT_TRUE(f.session->OpenSmsStore(nullptr));
            f.session->ReleaseSmsStore();
        }
    }
}

// When the columns cannot be set the table answers its default ones (PR_ENTRYID first):
// each row is reported with both tag texts, nothing is taken for "SMS", and the open
// fails without a failure text of its own.
TEST(StoreSession, WrongColumnTagsAreReported)
{
    SessionFixture f;
    ASSERT_TRUE(f.session->LogOnToStore(nullptr));
    f.shown.clear();
    f.faults.Fail("Mapi.StoresTable.SetColumns");
    EXPECT_FALSE(f.session->OpenSmsStore(nullptr));
    const QStringList both{QStringLiteral("0 not displayname."), QStringLiteral("1 not EntryID.")};
    EXPECT_EQ(f.shown, both + both);  // the "E-mail" row and the "SMS" row
    f.session->ReleaseSmsStore();
}

// While the store is open, OpenSmsStore answers true without reading the table again.
TEST(StoreSession, OpenWhileOpenKeepsTheStore)
{
    SessionFixture f;
    ASSERT_TRUE(f.session->LogOnToStore(nullptr));
    ASSERT_TRUE(f.session->OpenSmsStore(nullptr));
    MsgStore *store = f.session->SmsStore();
    f.faults.Fail("Mapi.Session.GetMsgStoresTable");
    EXPECT_TRUE(f.session->OpenSmsStore(nullptr));
    EXPECT_EQ(f.session->SmsStore(), store);
    f.session->ReleaseSmsStore();
    EXPECT_EQ(f.session->SmsStore(), store) << "the inner span must not close the outer span's store";
    f.session->ReleaseSmsStore();
    EXPECT_EQ(f.session->SmsStore(), nullptr);
    EXPECT_FALSE(f.session->OpenSmsStore(nullptr));
    EXPECT_EQ(f.shown, QStringList{QStringLiteral("get msg store table FAiled.")});
}

// The store slot is used by one thread at a time: a second thread's OpenSmsStore waits
// until the first thread releases the store.
TEST(StoreSession, StoreUseIsExclusive)
{
    SessionFixture f;
    ASSERT_TRUE(f.session->LogOnToStore(nullptr));
    ASSERT_TRUE(f.session->OpenSmsStore(nullptr));
    std::atomic<bool> released{false};
    std::atomic<bool> sawReleased{false};
    auto other = std::async(std::launch::async, [&] {
        const bool ok = f.session->OpenSmsStore(nullptr);
        sawReleased = released.load();
        f.session->ReleaseSmsStore();
        return ok;
    });
    // The other thread is at the lock while this one holds the store, so it can only
    // get past it after the release below.
    while (f.session->StoreWaiters() == 0)
        std::this_thread::yield();
    EXPECT_EQ(other.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    released = true;
    f.session->ReleaseSmsStore();
    EXPECT_TRUE(other.get());
    EXPECT_TRUE(sawReleased);
}

// The logon and advise failures the user can meet at start-up, with their texts, and
// what each leaves behind for StopAdvise at exit.
TEST(StoreSession, LogOnFailures)
{
    const struct {
        const char *name;
        QStringList stores;         // empty: the default table
        const char *operation;      // planned failure
        Result code;                // its code
        QStringList texts;          // boxes shown by LogOnToStore
        bool sessionSet;            // the session survives
        bool sinkKept;              // adviseSink stays set
    } cases[] = {
        {"logon fails", {}, "Mapi.MAPILogonEx", E_FAIL, {"OpenSession failed"}, false, false},
        {"advise refused", {}, "Mapi.Store.Advise", MAPI_E_NO_SUPPORT, {"StartAdvise failed"}, true, false},
        {"advise fails", {}, "Mapi.Store.Advise", E_FAIL, {"StartAdvise failed"}, true, true},
        {"no SMS store", {"E-mail"}, nullptr, S_OK,
         {"FindSMSMessage Store Failed", "StartAdvise failed"}, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SessionFixture f(c.stores);
        if (c.operation)
            f.faults.Fail(c.operation, c.code);
        EXPECT_FALSE(f.session->LogOnToStore(nullptr));
        EXPECT_EQ(f.shown, c.texts);
        EXPECT_EQ(f.session->Session() != nullptr, c.sessionSet);
        EXPECT_EQ(f.session->AdviseSink() != nullptr, c.sinkKept);
        EXPECT_EQ(f.session->AdviseConnection(), 0u);
        EXPECT_EQ(f.session->SmsStore(), nullptr);
        f.faults.Clear();
        f.shown.clear();
        f.session->LogOffFromStore();
        EXPECT_TRUE(f.shown.isEmpty());
        EXPECT_EQ(f.session->Session(), nullptr);
        EXPECT_EQ(f.session->AdviseSink(), nullptr);
    }
}

// Another program's SQLite file named messages.db is a store that cannot be opened: the
// logon fails with its usual text, and the file keeps every byte (no tables added).
TEST(StoreSession, ForeignMessagesFileFailsTheLogon)
{
    for (const bool stamped : {true, false}) {
        SCOPED_TRACE(stamped ? "another program's id" : "no id, tables of its own");
        SessionFixture f;
        const QString path = f.device.Device().StorePath();
        // The fixture made the device's own store; another program's file takes its place.
        for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(path + suffix);
        ASSERT_TRUE(zvtest::MakeForeignSqliteFile(path, stamped));
        const QByteArray before = zvtest::FileBytes(path);
        EXPECT_FALSE(f.session->LogOnToStore(nullptr));
        EXPECT_EQ(f.shown, QStringList{QStringLiteral("OpenSession failed")});
        EXPECT_EQ(f.session->Session(), nullptr);
        f.session->LogOffFromStore();
        EXPECT_EQ(zvtest::FileBytes(path), before);
    }
}

// After a failed logon every operation fails in OpenSmsStore with "NULL session.", and
// the caller then shows its own "FindSMSMessage Store Failed" (StartAdvise here).
TEST(StoreSession, NoSessionMeansNullSession)
{
    SessionFixture f;
    f.faults.Fail("Mapi.MAPILogonEx");
    EXPECT_FALSE(f.session->LogOnToStore(nullptr));
    f.shown.clear();
    EXPECT_FALSE(f.session->StartAdvise(nullptr));
    EXPECT_EQ(f.shown, (QStringList{QStringLiteral("NULL session."), QStringLiteral("FindSMSMessage Store Failed")}));
}

// A second StartAdvise while a sink is registered registers nothing; StopAdvise ends
// the registration and drops the program's reference; the sink receives reports of
// changes made while it is registered, in order.
TEST(StoreSession, AdviseLifecycle)
{
    SessionFixture f;
    ASSERT_TRUE(f.session->LogOnToStore(nullptr));
    StoreAdviseSink *sink = f.session->AdviseSink();
    ASSERT_NE(sink, nullptr);
    EXPECT_NE(f.session->AdviseConnection(), 0u);
    EXPECT_EQ(f.session->SmsStore(), nullptr);  // the registration outlives the handle
    EXPECT_FALSE(f.session->StartAdvise(nullptr));
    EXPECT_EQ(f.session->AdviseSink(), sink);
    EXPECT_TRUE(f.shown.isEmpty());

    std::unique_ptr<DeviceStore> network;
    ASSERT_EQ(DeviceStore::Create(f.session->Environment(), &network), S_OK);
    std::vector<QByteArray> ids;
    StoredMessage m;
    m.subject = QStringLiteral("hi");
    ASSERT_EQ(network->AddMessages(ROLE_INBOX, {m, m, m}, &ids), S_OK);
    const std::vector<Notification> got = f.WaitForReports(3);
    ASSERT_EQ(got.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(got[i].ulEventType, fnevObjectCreated);
        EXPECT_EQ(got[i].entryId, ids[i]);
    }

    f.session->StopAdvise();
    EXPECT_EQ(f.session->AdviseSink(), nullptr);
    EXPECT_EQ(f.session->AdviseConnection(), 0u);
    ASSERT_EQ(network->AddMessages(ROLE_INBOX, {m}, nullptr), S_OK);
    f.session->StopAdvise();  // nothing registered: does nothing
    EXPECT_TRUE(f.shown.isEmpty());
    // Registering again works and hears only what comes after.
    EXPECT_TRUE(f.session->StartAdvise(nullptr));
    ASSERT_EQ(network->AddMessages(ROLE_INBOX, {m}, &ids), S_OK);
    const std::vector<Notification> again = f.WaitForReports(4);
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(again[3].entryId, ids[0]);
}

// The sink answers only its two interfaces, compared as 16-byte values, and counts
// its references atomically; it keeps the session alive until it frees itself.
TEST(StoreAdviseSink, QueryInterfaceAndCounting)
{
    SessionFixture f;
    ASSERT_TRUE(f.session->LogOnToStore(nullptr));
    MapiSession *session = f.session->Session();
    StoreAdviseSink *sink = StoreAdviseSink::Create(nullptr, session, {});
    const struct {
        const char *name;
        Guid iid;
        Result result;
    } cases[] = {
        {"IUnknown", IID_IUnknown, S_OK},
        {"IMAPIAdviseSink", IID_IMAPIAdviseSink, S_OK},
        {"IMessage", IID_IMessage, E_NOINTERFACE},
        {"one byte off", [] { Guid g = IID_IMAPIAdviseSink; g.bytes[15] ^= 1; return g; }(), E_NOINTERFACE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        void *out = reinterpret_cast<void *>(0x1);
        EXPECT_EQ(sink->QueryInterface(c.iid, &out), c.result);
        if (c.result == S_OK) {
            EXPECT_EQ(out, static_cast<IMapiAdviseSink *>(sink));
            EXPECT_EQ(sink->Release(), 1u);
        } else {
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(sink->AddRef(), 2u);  // count unchanged by the refusal
            sink->Release();
        }
    }
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([sink] {
            for (int i = 0; i < 10000; ++i) {
                sink->AddRef();
                sink->Release();
            }
        });
    for (std::thread &t : threads)
        t.join();
    EXPECT_EQ(sink->AddRef(), 2u);
    sink->Release();
    EXPECT_EQ(sink->OnNotify(0, nullptr), 0u);
    // The sink holds the session: one reference taken at creation, given back at the end.
    EXPECT_EQ(session->AddRef(), 4u);  // the session's own, the registered sink's, this sink's, this call's
    session->Release();
    EXPECT_EQ(sink->Release(), 0u);
    EXPECT_EQ(session->AddRef(), 3u);
    session->Release();
}
