// Change reports: every created and moved message is reported once, in commit order,
// on the store's own thread, whichever connection made the change; and a change cut
// short by a dying process leaves neither the change nor its report.
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapifolder.h"
#include "platform/mapi/mapifunctions.h"
#include "tempdevice.h"
#include "waitfor.h"

#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

using namespace zv;
using namespace zv::mapi;

namespace {

class RecordingSink final : public IMapiAdviseSink {
public:
    Result QueryInterface(const Guid &, void **out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++m_refs; }
    uint32_t Release() override { return --m_refs; }  // lives on the test's stack
    uint32_t OnNotify(uint32_t count, const Notification *n) override
    {
        std::lock_guard guard(m_lock);
        for (uint32_t i = 0; i < count; ++i) {
            m_reports.push_back(n[i]);
            m_threads.push_back(std::this_thread::get_id());
        }
        m_changed.notify_all();
        return 0;
    }
    /// Waits (at most 5 s, a hang guard) until `count` reports came; answers them.
    std::vector<Notification> WaitFor(size_t count)
    {
        std::unique_lock guard(m_lock);
        m_changed.wait_for(guard, std::chrono::seconds(5), [&] { return m_reports.size() >= count; });
        return m_reports;
    }
    std::vector<std::thread::id> Threads()
    {
        std::lock_guard guard(m_lock);
        return m_threads;
    }
    std::atomic<uint32_t> m_refs{1};

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<Notification> m_reports;
    std::vector<std::thread::id> m_threads;
};

StoredMessage Text(const QString &body)
{
    StoredMessage m;
    m.subject = body;
    m.senderName = QStringLiteral("+1");
    m.senderAddress = QStringLiteral("+1");
    m.deliveryTime = 1;
    return m;
}

struct Fixture {
    zvtest::TempDevice device;
    MapiEnvironment env{device.Device(), nullptr, {}};
    MapiPtr<MapiSession> session;
    MapiPtr<MsgStore> store;

    Fixture()
    {
        std::unique_ptr<DeviceStore> made;  // the store a new device comes with
        EXPECT_EQ(DeviceStore::Create(env, &made), S_OK);
        EXPECT_EQ(MAPILogonEx(env, 0, {}, {}, 0, session.Receive()), S_OK);
        MapiPtr<MapiTable> stores;
        session->GetMsgStoresTable(0, stores.Receive());
        stores->SetColumns({PR_DISPLAY_NAME, PR_ENTRYID}, 0);
        RowSet rows;
        stores->QueryRows(10, 0, &rows);
        session->OpenMsgStore(0, rows.at(1).at(1).bin, nullptr, 0, store.Receive());
    }
    MapiPtr<MapiFolder> Folder(uint32_t tag)
    {
        QByteArray entry;
        if (tag == 0) {
            store->GetReceiveFolder(QString(), 0, &entry);
        } else {
            Row v;
            store->GetProps({tag}, 0, &v);
            entry = v.at(0).bin;
        }
        MapiPtr<MapiUnknown> object;
        store->OpenEntry(entry, nullptr, 0, nullptr, object.Receive());
        void *folder = nullptr;
        object->QueryInterface(IID_IMAPIFolder, &folder);
        return MapiPtr<MapiFolder>(static_cast<MapiFolder *>(folder));
    }
};

}  // namespace

// Sending's life cycle, as the notification code will see it: created in Drafts,
// moved to the Outbox, moved to Sent Items, each reported once and in that order, with
// the message keeping its identifier; deliveries by another connection interleave in
// commit order; nothing comes on the caller's thread and nothing after Unadvise.
TEST(MapiAdvise, ReportsInCommitOrder)
{
    RecordingSink sink;     // outlives the session, which may still hold it
    RecordingSink witness;
    Fixture f;
    uint32_t connection = 0;
    ASSERT_EQ(f.store->Advise({}, fnevObjectCreated | fnevObjectMoved, &sink, &connection), S_OK);
    EXPECT_NE(connection, 0u);
    EXPECT_EQ(sink.m_refs, 2u);

    MapiPtr<MapiFolder> drafts = f.Folder(PR_DRAFTS_ENTRYID);
    MapiPtr<MapiFolder> outbox = f.Folder(PR_IPM_OUTBOX_ENTRYID);
    MapiPtr<MapiFolder> sent = f.Folder(PR_IPM_SENTMAIL_ENTRYID);
    MapiPtr<MapiFolder> inbox = f.Folder(0);
    MapiPtr<MapiMessage> message;
    ASSERT_EQ(drafts->CreateMessage(nullptr, 0, message.Receive()), S_OK);
    const QByteArray id = message->EntryId();
    message->SetProps({PropString(PR_SUBJECT, QStringLiteral("modified: not asked for"))});
    std::unique_ptr<DeviceStore> other;  // a second connection, as another process has
    ASSERT_EQ(DeviceStore::Create(f.env, &other), S_OK);
    std::vector<QByteArray> delivered;
    ASSERT_EQ(other->AddMessages(ROLE_INBOX, {Text(QStringLiteral("a")), Text(QStringLiteral("b"))}, &delivered), S_OK);
    ASSERT_EQ(drafts->CopyMessages({id}, outbox.Get(), MESSAGE_MOVE), S_OK);
    ASSERT_EQ(outbox->CopyMessages({id}, sent.Get(), MESSAGE_MOVE), S_OK);
    ASSERT_EQ(sent->DeleteMessages({id}, 0, nullptr, 0), S_OK);  // deleted: not asked for

    const std::vector<Notification> got = sink.WaitFor(5);
    ASSERT_EQ(got.size(), 5u);
    const struct {
        uint32_t event;       // expected event
        QByteArray entry;     // expected object
        QByteArray parent;    // expected folder it is now in
    } expected[] = {
        {fnevObjectCreated, id, drafts->EntryId()},
        {fnevObjectCreated, delivered[0], inbox->EntryId()},
        {fnevObjectCreated, delivered[1], inbox->EntryId()},
        {fnevObjectMoved, id, outbox->EntryId()},
        {fnevObjectMoved, id, sent->EntryId()},
    };
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].ulEventType, expected[i].event);
        EXPECT_EQ(got[i].ulObjType, MAPI_MESSAGE);
        EXPECT_EQ(got[i].entryId, expected[i].entry);
        EXPECT_EQ(got[i].parentId, expected[i].parent);
    }
    EXPECT_EQ(got[4].oldParentId, outbox->EntryId());
    for (std::thread::id thread : sink.Threads())
        EXPECT_NE(thread, std::this_thread::get_id());

    ASSERT_EQ(f.store->Unadvise(connection), S_OK);
    // The delivery thread lets go of its own reference just after the last report
    // returns, so the count settles back to the test's own one a moment later.
    EXPECT_TRUE(zvtest::WaitFor([&] { return sink.m_refs == 1u; }));
    EXPECT_EQ(f.store->Unadvise(connection), MAPI_E_NOT_FOUND);
    ASSERT_EQ(other->AddMessages(ROLE_INBOX, {Text(QStringLiteral("late"))}, nullptr), S_OK);
    // A second sink registered now hears the later one; the first must not.
    uint32_t second = 0;
    ASSERT_EQ(f.store->Advise({}, fnevObjectCreated, &witness, &second), S_OK);
    ASSERT_EQ(other->AddMessages(ROLE_INBOX, {Text(QStringLiteral("later"))}, nullptr), S_OK);
    EXPECT_EQ(witness.WaitFor(1).size(), 1u);
    EXPECT_EQ(sink.WaitFor(5).size(), 5u);
    f.store->Unadvise(second);
}

// Only changes committed after Advise are reported: a program that starts late does
// not get the store's history as a flood of "new" messages.
TEST(MapiAdvise, OnlyLaterChanges)
{
    RecordingSink sink;
    Fixture f;
    std::unique_ptr<DeviceStore> other;
    ASSERT_EQ(DeviceStore::Create(f.env, &other), S_OK);
    ASSERT_EQ(other->AddMessages(ROLE_INBOX, {Text(QStringLiteral("before"))}, nullptr), S_OK);
    uint32_t connection = 0;
    ASSERT_EQ(f.store->Advise({}, fnevObjectCreated, &sink, &connection), S_OK);
    std::vector<QByteArray> after;
    ASSERT_EQ(other->AddMessages(ROLE_INBOX, {Text(QStringLiteral("after"))}, &after), S_OK);
    const std::vector<Notification> got = sink.WaitFor(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].entryId, after[0]);
    f.store->Unadvise(connection);
}

// A process that dies inside a change leaves the store as it was: no message, no
// report, and the next change goes through.
TEST(MapiAdvise, KilledMidChangeLeavesNothing)
{
    zvtest::TempDevice device;
    MapiEnvironment env{device.Device(), nullptr, {}};
    {
        std::unique_ptr<DeviceStore> setup;
        ASSERT_EQ(DeviceStore::Create(env, &setup), S_OK);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::unique_ptr<StoreDatabase> db;
        if (StoreDatabase::Open(device.Device().StorePath(), DeviceDatabase::Mode::Existing, &db) != S_OK || !db->Begin())
            ::_exit(2);
        QByteArray entry;
        db->InsertMessage(db->FolderOfRole(2, ROLE_INBOX), Text(QStringLiteral("half")), &entry);
        ::_exit(0);  // dies before the commit
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    std::unique_ptr<DeviceStore> store;
    ASSERT_EQ(DeviceStore::Create(env, &store), S_OK);
    std::vector<ListedFolder> folders;
    ASSERT_EQ(store->List(&folders), S_OK);
    for (const ListedFolder &f : folders)
        EXPECT_TRUE(f.messages.empty()) << qPrintable(f.folderName);
    std::unique_ptr<StoreDatabase> db;
    ASSERT_EQ(StoreDatabase::Open(device.Device().StorePath(), DeviceDatabase::Mode::Existing, &db), S_OK);
    EXPECT_EQ(db->LastChange(), 0);
    EXPECT_EQ(store->AddMessages(ROLE_INBOX, {Text(QStringLiteral("whole"))}, nullptr), S_OK);
    EXPECT_EQ(db->LastChange(), 1);
}
