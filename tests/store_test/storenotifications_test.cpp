// The store's reports turned into conversation changes: received, outgoing and sent
// messages, the own draft, reports that must change nothing, and the reload.
#include "boxtextrecorder.h"
#include "contacts/contactsconnection.h"
#include "contacts/contacttable.h"
#include "model/conversationgrouper.h"
#include "model/modeltables.h"
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapifolder.h"
#include "platform/transport/instanttransport.h"
#include "platform/messaging/messagingservice.h"
#include "platform/transport/refusetransport.h"
#include "settings/settings.h"
#include "store/folderloader.h"
#include "store/messagesender.h"
#include "store/storechangelistener.h"
#include "store/storenotifications.h"
#include "store/storesession.h"
#include "filetimes.h"
#include "tempdevice.h"

#include <QStringList>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

using namespace zv;
using namespace zv::mapi;

namespace {

// What the reports tell the screens, as words in order.
struct RecordingChanges : StoreChangeListener {
    void StoreMessageArrived() override { events << QStringLiteral("arrived"); }
    void MessageReceived(const QString &name, const QString &number, const QString &) override
    {
        events << QStringLiteral("received %1 %2").arg(name, number);
    }
    void ConversationsRefreshed(bool created) override { events << (created ? "refresh new" : "refresh"); }
    void SentItemsReached(bool sending) override { events << (sending ? "sent while sending" : "sent"); }
    void ConversationsReloaded(bool live) override { events << (live ? "reloaded live" : "reloaded"); }
    void SendFailed(const QByteArray &, const QString &name, const QString &number, const QString &reason) override
    {
        events << QStringLiteral("not sent %1 %2: %3").arg(name, number, reason);
    }
    QStringList events;
};

// A loaded store with the program's reports collected from the real sink; the test
// hands them to the notifications on its own thread, so every step is deterministic.
struct NotifyFixture {
    NotifyFixture()
    {
        env.device = device.Device();
        env.faults = &faults;
        EXPECT_EQ(DeviceStore::Create(env, &deviceStore), S_OK);
        StoreSessionContext context;
        context.env = env;
        context.boxes = &boxHost;
        context.onNotify = [this](uint32_t count, const Notification *n) {
            std::lock_guard guard(lock);
            reports.insert(reports.end(), n, n + count);
            changed.notify_all();
        };
        session = std::make_unique<StoreSession>(std::move(context));
        EXPECT_TRUE(session->LogOnToStore(nullptr));
        loader = std::make_unique<FolderLoader>(*session, model, grouper, nullptr, nullptr, &faults);
        notifications = std::make_unique<StoreNotifications>(*session, model, grouper, *loader, &changes);
        sender = std::make_unique<MessageSender>(*session, model);
        loader->LoadAllMessages(nullptr);
    }
    // Waits until `count` reports more than handled so far came, then handles them.
    void Handle(size_t count)
    {
        std::vector<Notification> batch;
        {
            std::unique_lock guard(lock);
            changed.wait_for(guard, std::chrono::seconds(10), [&] { return reports.size() >= handled + count; });
            ASSERT_GE(reports.size(), handled + count) << "the store did not report";
            batch.assign(reports.begin() + long(handled), reports.begin() + long(handled + count));
            handled += count;
        }
        notifications->OnNotify(uint32_t(batch.size()), batch.data());
    }
    QByteArray Deliver(const QString &from, const QString &text, int flags = 0)
    {
        StoredMessage m;
        m.senderAddress = from;
        m.senderName = QStringLiteral("Ann");
        m.subject = text;
        m.deliveryTime = zvtest::Utc(2026, 6, 1, 12);
        m.flags = flags;
        std::vector<QByteArray> entries;
        EXPECT_EQ(deviceStore->AddMessages(ROLE_INBOX, {m}, &entries), S_OK);
        return entries.empty() ? QByteArray() : entries[0];
    }
    // Moves a message between two folders of the SMS store, as the messaging system does.
    void Move(const QByteArray &entry, int32_t fromRole, int32_t toRole)
    {
        std::vector<ListedFolder> folders;
        ASSERT_EQ(deviceStore->List(&folders), S_OK);
        QByteArray from;
        QByteArray to;
        for (const ListedFolder &folder : folders) {
            if (folder.storeName == QLatin1String("SMS") && folder.role == fromRole)
                from = folder.entry;
            if (folder.storeName == QLatin1String("SMS") && folder.role == toRole)
                to = folder.entry;
        }
        ASSERT_TRUE(session->OpenSmsStore(nullptr));
        MsgStore *store = session->SmsStore();
        MapiPtr<MapiUnknown> source;
        MapiPtr<MapiUnknown> destination;
        uint32_t type = 0;
        store->OpenEntry(from, nullptr, 0, &type, source.Receive());
        store->OpenEntry(to, nullptr, 0, &type, destination.Receive());
        EXPECT_EQ(dynamic_cast<MapiFolder *>(source.Get())
                      ->CopyMessages({entry}, dynamic_cast<MapiFolder *>(destination.Get()), MESSAGE_MOVE),
                  S_OK);
        session->ReleaseSmsStore();
    }
    // Every record of the model as "number kind body", conversation by conversation.
    QStringList Records()
    {
        QStringList out;
        ModelLock guard(model.lock);
        for (const Conversation &c : model.conversations)
            for (const TextMessage &m : c.messages)
                out << QStringLiteral("%1 %2 %3").arg(c.number).arg(m.kind).arg(m.body.Text());
        return out;
    }

    zvtest::TempDevice device;
    FaultPlan faults{kMapiFaultPoints, kFolderLoaderFaultPoints};
    MapiEnvironment env;
    std::unique_ptr<DeviceStore> deviceStore;
    QStringList boxes;
    zvtest::BoxTextRecorder boxHost{boxes};  // records into boxes
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Notification> reports;
    size_t handled = 0;
    ModelTables model;
    ContactTable contacts;
    ContactsConnection connection;
    Settings settings;
    ConversationGrouper grouper{model, contacts, connection, settings};
    RecordingChanges changes;
    std::unique_ptr<StoreSession> session;
    std::unique_ptr<FolderLoader> loader;
    std::unique_ptr<StoreNotifications> notifications;
    std::unique_ptr<MessageSender> sender;
};

}  // namespace

// A message that arrives is read like an Inbox row and joins its conversation at once,
// and the screens hear of it (the desktop notice included).
TEST(StoreNotifications, ArrivingMessageJoinsItsConversation)
{
    NotifyFixture f;
    f.Deliver(QStringLiteral("+15550100"), QStringLiteral("hello"));
    f.Handle(1);
    EXPECT_EQ(f.Records(), QStringList{QStringLiteral("+15550100 1 hello")});
    EXPECT_EQ(f.changes.events,
              (QStringList{"arrived", "received Ann +15550100", "refresh new"}));
    ModelLock guard(f.model.lock);
    EXPECT_EQ(f.model.conversations.At(0).messages.At(0).unread, 1);
}

// The life of a sent message: its draft's creation changes nothing, the move into the
// Outbox shows it as outgoing, the move into Sent Items replaces that record with one
// sent record (same identifier for both moves), and the send is over.
TEST(StoreNotifications, SentMessageGoesFromOutgoingToSentInPlace)
{
    NotifyFixture f;
    ASSERT_EQ(f.sender->SendTextMessage(nullptr, QStringLiteral("Bob"), QStringLiteral("+15550111"),
                                        QStringLiteral("on my way")),
              S_OK);
    f.Handle(1);  // the draft's creation
    EXPECT_TRUE(f.Records().isEmpty());
    QByteArray draft;
    {
        ModelLock guard(f.model.lock);
        draft = f.model.sending.ownDraftEntry;
    }
    f.Move(draft, ROLE_DRAFTS, ROLE_OUTBOX);
    f.Handle(1);
    EXPECT_EQ(f.Records(), QStringList{QStringLiteral("+15550111 2 on my way")});
    f.Move(draft, ROLE_OUTBOX, ROLE_SENT_ITEMS);
    f.Handle(1);
    EXPECT_EQ(f.Records(), QStringList{QStringLiteral("+15550111 0 on my way")});
    EXPECT_TRUE(f.changes.events.contains(QStringLiteral("sent while sending")));
    ModelLock guard(f.model.lock);
    EXPECT_FALSE(f.model.sending.sendInProgress);
}

// A text the network refuses stays outgoing, and the model learns why, so the screens
// can tell a failed text from one still waiting: once when it first fails (a pass that
// fails it the same way again is no news), again after a full load, and no more once
// it was sent after all.
TEST(StoreNotifications, RefusedTextKeepsItsReasonUntilSent)
{
    NotifyFixture f;
    std::unique_ptr<MessagingService> messaging;
    ASSERT_EQ(MessagingService::Open(f.device.Device(), nullptr, &messaging), S_OK);
    messaging->UseTransport(std::make_unique<RefuseTransport>());
    ASSERT_EQ(f.sender->SendTextMessage(nullptr, QStringLiteral("Bob"), QStringLiteral("+15550111"),
                                        QStringLiteral("on my way")),
              S_OK);
    QByteArray entry;
    {
        ModelLock guard(f.model.lock);
        entry = f.model.sending.ownDraftEntry;
    }
    auto reason = [&] {
        ModelLock guard(f.model.lock);
        return f.model.sendFailures.Reason(entry);
    };
    const QString refused = QStringLiteral("refused by the test network");
    ASSERT_EQ(messaging->ProcessPending(), S_OK);
    f.Handle(3);  // the draft's creation, its move into the Outbox, the failure
    EXPECT_EQ(f.Records(), QStringList{QStringLiteral("+15550111 2 on my way")});
    EXPECT_EQ(reason(), refused);
    EXPECT_EQ(f.changes.events.filter(QStringLiteral("not sent")),
              QStringList{QStringLiteral("not sent Bob +15550111: ") + refused});

    // Failing again the same way reports nothing: the next report is the next text's.
    ASSERT_EQ(messaging->ProcessPending(), S_OK);
    f.Deliver(QStringLiteral("+15550100"), QStringLiteral("hello"));
    f.Handle(1);
    EXPECT_EQ(f.Records().size(), 2);
    EXPECT_EQ(f.changes.events.filter(QStringLiteral("not sent")).size(), 1);

    f.loader->LoadAllMessages(nullptr);
    EXPECT_EQ(reason(), refused);

    messaging->UseTransport(std::make_unique<InstantTransport>());
    ASSERT_EQ(messaging->ProcessPending(), S_OK);
    f.Handle(1);
    EXPECT_TRUE(f.Records().contains(QStringLiteral("+15550111 0 on my way")));
    EXPECT_EQ(reason(), QString());
}

// A message to two people shows one record in each person's conversation, outgoing and
// then sent.
TEST(StoreNotifications, TwoRecipientsTwoRecords)
{
    NotifyFixture f;
    StoredMessage m;
    m.subject = QStringLiteral("party");
    for (const char *number : {"+15550201", "+15550202"}) {
        StoredRecipient r;
        r.address = QString::fromLatin1(number);
        r.displayName = QStringLiteral("X");
        m.recipients.push_back(r);
    }
    std::vector<QByteArray> entries;
    ASSERT_EQ(f.deviceStore->AddMessages(ROLE_DRAFTS, {m}, &entries), S_OK);
    f.Handle(1);  // created in Drafts while no send is pending: taken as received, but it has no sender
    const QStringList afterCreate = f.Records();
    f.Move(entries[0], ROLE_DRAFTS, ROLE_OUTBOX);
    f.Handle(1);
    QStringList records = f.Records();
    for (const QString &r : afterCreate)
        records.removeOne(r);
    records.sort();
    EXPECT_EQ(records, (QStringList{"+15550201 2 party", "+15550202 2 party"}));
    f.Move(entries[0], ROLE_OUTBOX, ROLE_SENT_ITEMS);
    f.Handle(1);
    records = f.Records();
    for (const QString &r : afterCreate)
        records.removeOne(r);
    records.sort();
    EXPECT_EQ(records, (QStringList{"+15550201 0 party", "+15550202 0 party"}));
}

// Reports that must change nothing visible and must not start a reload: a picture
// message, a message that vanished before it was read, a move into a folder the
// program does not show, a folder object, and the same report twice.
TEST(StoreNotifications, ReportsThatChangeNothing)
{
    NotifyFixture f;
    f.Deliver(QStringLiteral("+15550300"), QStringLiteral("picture"), MSGFLAG_HASATTACH);
    f.Handle(1);
    EXPECT_TRUE(f.Records().isEmpty());

    Notification vanished;
    vanished.ulEventType = fnevObjectCreated;
    vanished.ulObjType = MAPI_MESSAGE;
    vanished.entryId = StoreDatabase::NewEntryId();
    f.notifications->OnNotify(1, &vanished);

    Notification folder = vanished;
    folder.ulObjType = MAPI_FOLDER;
    f.notifications->OnNotify(1, &folder);

    const QByteArray entry = f.Deliver(QStringLiteral("+15550301"), QStringLiteral("once"));
    f.Handle(1);
    Notification again;
    again.ulEventType = fnevObjectCreated;
    again.ulObjType = MAPI_MESSAGE;
    again.entryId = entry;
    f.notifications->OnNotify(1, &again);
    EXPECT_EQ(f.Records(), QStringList{QStringLiteral("+15550301 1 once")});

    // Moved into Drafts, a folder the program does not show: nothing changes.
    f.Move(entry, ROLE_INBOX, ROLE_DRAFTS);
    f.Handle(1);
    EXPECT_EQ(f.Records(), QStringList{QStringLiteral("+15550301 1 once")});
    EXPECT_FALSE(f.changes.events.join(QLatin1Char(' ')).contains(QStringLiteral("reloaded")));
    EXPECT_TRUE(f.boxes.isEmpty()) << f.boxes.join(QLatin1Char('|')).toStdString();
}

// A created message the store cannot read makes the whole model load again (and the
// screens find the open conversation again); a failing store shows its text first.
TEST(StoreNotifications, UnreadableMessageReloadsEverything)
{
    NotifyFixture f;
    f.Deliver(QStringLiteral("+15550400"), QStringLiteral("first"));
    f.Handle(1);
    f.faults.Fail("Mapi.Message.GetProps", E_FAIL, 1);
    f.Deliver(QStringLiteral("+15550401"), QStringLiteral("second"));
    f.Handle(1);
    EXPECT_TRUE(f.changes.events.contains(QStringLiteral("reloaded live")));
    QStringList records = f.Records();
    records.sort();
    EXPECT_EQ(records, (QStringList{"+15550400 1 first", "+15550401 1 second"}));
    EXPECT_FALSE(f.notifications->ReloadRunning());

    f.faults.Fail("Mapi.Session.GetMsgStoresTable", E_FAIL, 1);
    f.Deliver(QStringLiteral("+15550402"), QStringLiteral("third"));
    f.Handle(1);
    EXPECT_EQ(f.boxes.value(1), QStringLiteral("FindSMSMessage Store Failed"));
    EXPECT_EQ(f.Records().size(), 3);
}

// The recipients of a moved message that cannot be read are reported by their texts.
TEST(StoreNotifications, RecipientFailuresAreShown)
{
    const struct {
        const char *fault;
        const char *text;
    } cases[] = {
        {"Mapi.Message.GetRecipientTable", "Sent Msg Recip Table Failed."},
        {"Mapi.RecipientTable.QueryRows", "Sent QUERY Rows on MSG Failed."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        NotifyFixture f;
        StoredMessage m;
        m.subject = QStringLiteral("x");
        StoredRecipient r;
        r.address = QStringLiteral("+15550500");
        m.recipients.push_back(r);
        std::vector<QByteArray> entries;
        ASSERT_EQ(f.deviceStore->AddMessages(ROLE_DRAFTS, {m}, &entries), S_OK);
        f.Handle(1);
        f.Move(entries[0], ROLE_DRAFTS, ROLE_OUTBOX);
        f.faults.Fail(c.fault, E_FAIL, 1);
        f.Handle(1);
        EXPECT_EQ(f.boxes, QStringList{QString::fromLatin1(c.text)});
    }
}

// Folders are known by the identifiers the last load read; any other is -1.
TEST(StoreNotifications, FolderKindOfKnownAndUnknownFolders)
{
    NotifyFixture f;
    std::vector<ListedFolder> folders;
    ASSERT_EQ(f.deviceStore->List(&folders), S_OK);
    for (const ListedFolder &folder : folders) {
        if (folder.storeName != QLatin1String("SMS"))
            continue;
        const int expected = folder.role == ROLE_INBOX ? 1 : folder.role == ROLE_OUTBOX ? 2
                             : folder.role == ROLE_SENT_ITEMS ? 3 : -1;
        EXPECT_EQ(f.notifications->FolderKindOf(folder.entry), expected) << folder.folderName.toStdString();
    }
    EXPECT_EQ(f.notifications->FolderKindOf(QByteArray()), -1);
}
