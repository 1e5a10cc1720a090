// Sending: a submitted text goes from Drafts through the Outbox to Sent Items with one
// moved report per step and the same entry identifier, reaches the network exactly as
// written, and comes back into the Inbox once when it was sent to the device itself.
#include "platform/mapi/devicestore.h"
#include "platform/mapi/storedatabase.h"
#include "platform/messaging/messagingrunner.h"
#include "platform/messaging/messagingservice.h"
#include "platform/messaging/transportsetting.h"
#include "platform/registry/registry.h"
#include "contactsvolume.h"
#include "recordingsink.h"
#include "recordingtransport.h"
#include "sendingdevice.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::mapi;
using zvtest::RecordingTransport;
using zvtest::SendingDevice;

namespace {

std::unique_ptr<MessagingService> OpenService(SendingDevice &d, FaultPlan *faults = nullptr)
{
    std::unique_ptr<MessagingService> service;
    EXPECT_EQ(MessagingService::Open(d.Device(), faults, &service), S_OK);
    return service;
}

// A service that hands every text to a recording transport; answers the log.
std::shared_ptr<RecordingTransport::Log> Record(MessagingService &service)
{
    auto log = std::make_shared<RecordingTransport::Log>();
    service.UseTransport(std::make_unique<RecordingTransport>(log));
    return log;
}

bool IsMovedInto(const Notification &n, const QByteArray &entry, const QByteArray &folder)
{
    return n.ulEventType == fnevObjectMoved && n.entryId == entry && n.parentId == folder;
}

}  // namespace

// The program turns these reports into an outgoing record and then a sent one; a
// missing, doubled or reordered report, or a new identifier, leaves a wrong
// conversation on screen. The runner is woken the way the program will wake it.
TEST(Sending, MovesThroughOutboxToSentItemsWithReports)
{
    zvtest::RecordingSink sink;  // outlives the session, which may still hold it
    SendingDevice d;
    uint32_t connection = 0;
    ASSERT_EQ(d.Store()->Advise({}, fnevObjectCreated | fnevObjectMoved, &sink, &connection), S_OK);
    std::unique_ptr<MessagingRunner> runner = MessagingRunner::Start(d.Device());
    ASSERT_TRUE(runner->HoldsLock());
    d.Env().mailSync = [&runner](const QString &, uint32_t) {
        runner->Wake();
        return S_OK;
    };
    const QByteArray drafts = d.FolderEntry(ROLE_DRAFTS);
    const QByteArray outbox = d.FolderEntry(ROLE_OUTBOX);
    const QByteArray sent = d.FolderEntry(ROLE_SENT_ITEMS);

    const int64_t before = FileTimeNow();
    const QByteArray id = d.Submit({QStringLiteral("+15550123")}, QStringLiteral("See you at seven"));
    ASSERT_FALSE(id.isEmpty());
    ASSERT_EQ(d.Sync(), S_OK);
    const std::vector<Notification> got = sink.WaitFor([&](const std::vector<Notification> &reports) {
        return !reports.empty() && IsMovedInto(reports.back(), id, sent);
    });
    const int64_t after = FileTimeNow();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].ulEventType, fnevObjectCreated);
    EXPECT_EQ(got[0].entryId, id);
    EXPECT_EQ(got[0].parentId, drafts);
    EXPECT_TRUE(IsMovedInto(got[1], id, outbox));
    EXPECT_EQ(got[1].oldParentId, drafts);
    EXPECT_TRUE(IsMovedInto(got[2], id, sent));
    EXPECT_EQ(got[2].oldParentId, outbox);
    for (const Notification &n : got)
        EXPECT_EQ(n.ulObjType, MAPI_MESSAGE);

    // What the program reads of a message in Sent Items.
    MapiPtr<MapiUnknown> object;
    ASSERT_EQ(d.Store()->OpenEntry(id, nullptr, 0, nullptr, object.Receive()), S_OK);
    void *raw = nullptr;
    ASSERT_EQ(object->QueryInterface(IID_IMessage, &raw), S_OK);
    MapiPtr<MapiMessage> message(static_cast<MapiMessage *>(raw));
    Row props;
    ASSERT_EQ(message->GetProps({PR_SUBJECT, PR_MESSAGE_DELIVERY_TIME, PR_MESSAGE_FLAGS, PR_PARENT_ENTRYID},
                                MAPI_UNICODE, &props),
              S_OK);
    EXPECT_EQ(props[0].str, QStringLiteral("See you at seven"));
    EXPECT_GE(props[1].ft, before);
    EXPECT_LE(props[1].ft, after);
    EXPECT_EQ(props[2].l & (MSGFLAG_UNSENT | MSGFLAG_SUBMIT), 0);
    EXPECT_EQ(props[3].bin, sent);
    MapiPtr<MapiTable> recipients;
    ASSERT_EQ(message->GetRecipientTable(0, recipients.Receive()), S_OK);
    RowSet rows;
    ASSERT_EQ(recipients->QueryRows(10, 0, &rows), S_OK);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(FindProp(rows[0], PR_EMAIL_ADDRESS)->str, QStringLiteral("+15550123"));
    EXPECT_EQ(d.Rows("outbox_state"), 0);
    d.Store()->Unadvise(connection);
}

// Texts and numbers are the user's data: whatever they hold reaches the network and
// Sent Items unchanged, and none of it can change what the store does.
TEST(Sending, TextsAndNumbersPassUnchanged)
{
    const struct {
        const char *name;  // what the case tries
        QString number;    // the recipient
        QString text;      // the message
    } cases[] = {
        {"emoji and skin tone", QStringLiteral("+447700900123"), QString::fromUtf8("Hi \xF0\x9F\x98\x80\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD")},
        {"right to left", QStringLiteral("+972501234567"), QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 ok")},
        {"5,000 characters", QStringLiteral("12345"), QString(5000, QChar(u'x')).replace(4000, 2, QString::fromUtf8("\xF0\x9F\x98\x80"))},
        {"quotes and SQL", QStringLiteral("+1'); DROP TABLE messages; --"), QStringLiteral("'; DELETE FROM recipients; -- \"x\"")},
        {"lines, tabs and a NUL", QStringLiteral("+1 (555) 010-0"), QStringLiteral("one\ntwo\tthree") + QChar(0) + QStringLiteral("four")},
        {"empty text", QStringLiteral("+15550100"), QStringLiteral("")},
    };
    SendingDevice d;
    std::unique_ptr<MessagingService> service = OpenService(d);
    auto log = Record(*service);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t calls = log->Calls().size();
        const QByteArray id = d.Submit({c.number}, c.text);
        ASSERT_FALSE(id.isEmpty());
        PassSummary summary;
        ASSERT_EQ(service->ProcessPending(&summary), S_OK);
        EXPECT_EQ(summary.sent, 1);
        const auto got = log->Calls();
        ASSERT_EQ(got.size(), calls + 1);
        EXPECT_EQ(got.back().first, c.number);
        EXPECT_EQ(got.back().second, c.text);
        EXPECT_EQ(d.RoleOf(id), ROLE_SENT_ITEMS);
        EXPECT_EQ(d.Column(id, "subject"), c.text);
    }
    EXPECT_EQ(d.Rows("recipients"), int(std::size(cases)));
}

// Each recipient is a transmission of its own: one refused number keeps the message in
// the Outbox, and trying again must not send the text twice to those who had it.
TEST(Sending, SeveralRecipientsAreSentOnceEach)
{
    SendingDevice d;
    std::unique_ptr<MessagingService> service = OpenService(d);
    auto log = Record(*service);
    log->refused << QStringLiteral("+2");
    const QByteArray id = d.Submit({QStringLiteral("+1"), QStringLiteral("+2"), QStringLiteral("+3")}, QStringLiteral("all"));
    ASSERT_EQ(service->ProcessPending(), S_OK);
    EXPECT_EQ(d.RoleOf(id), ROLE_OUTBOX);
    std::vector<OutboxEntry> outbox;
    ASSERT_EQ(service->ListOutbox(&outbox), S_OK);
    ASSERT_EQ(outbox.size(), 1u);
    EXPECT_TRUE(outbox[0].failed);
    EXPECT_EQ(outbox[0].reason, QStringLiteral("+2: refused: +2"));
    EXPECT_EQ(outbox[0].numbers, (QStringList{"+1", "+2", "+3"}));
    EXPECT_EQ(log->Calls().size(), 3u);

    log->refused.clear();
    ASSERT_EQ(service->ProcessPending(), S_OK);
    EXPECT_EQ(d.RoleOf(id), ROLE_SENT_ITEMS);
    const auto calls = log->Calls();
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[3].first, QStringLiteral("+2"));
    EXPECT_EQ(d.Rows("transmissions"), 0);
    EXPECT_EQ(d.Rows("outbox_state"), 0);
}

// A text to the device's own number comes back as a received message, as a network
// brings it: exactly once, only when it was really sent, and only for the same number.
TEST(Sending, OwnNumberArrivesInTheInboxOnce)
{
    const struct {
        const char *name;   // what the case tries
        QString own;        // the device's number; empty: none set
        QString recipient;  // where the text goes
        const char *transport;  // the device setting
        int copies;         // texts expected in the Inbox
    } cases[] = {
        {"same text", "+15550100", "+15550100", "instant", 1},
        {"same digits, other signs", "+1 555 0100", "1-555-0100", "instant", 1},
        {"national form is another number", "+15550100", "5550100", "instant", 0},
        {"no own number set", "", "+15550100", "instant", 0},
        {"not sent", "+15550100", "+15550100", "refuse", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SendingDevice d;
        if (!c.own.isEmpty()) {
            ASSERT_EQ(SmsSetPhoneNumber(d.Env(), c.own), S_OK);
        }
        Registry registry(d.Device().RegistryPath());
        ASSERT_EQ(TransportSetting::Write(registry, QString::fromLatin1(c.transport)), S_OK);
        std::unique_ptr<MessagingService> service = OpenService(d);
        const QByteArray id = d.Submit({c.recipient, QStringLiteral("+19990000")}, QStringLiteral("note to self"));
        ASSERT_EQ(service->ProcessPending(), S_OK);
        ASSERT_EQ(service->ProcessPending(), S_OK);  // a second pass adds nothing
        EXPECT_EQ(d.InboxTexts(), QStringList(c.copies, QStringLiteral("note to self")));
        const bool refused = QLatin1String(c.transport) == QLatin1String("refuse");
        EXPECT_EQ(d.RoleOf(id), refused ? ROLE_OUTBOX : ROLE_SENT_ITEMS);
    }
}

// The copy that comes back is named from the contacts as any arriving text is, so the
// conversation with oneself keeps its contact after a restart; without one, the number.
TEST(Sending, OwnNumberCopyIsNamedFromTheContacts)
{
    for (const bool withContact : {true, false}) {
        SCOPED_TRACE(withContact ? "a contact has the number" : "no contact has it");
        SendingDevice d;
        ASSERT_EQ(SmsSetPhoneNumber(d.Env(), QStringLiteral("+15550100")), S_OK);
        if (withContact) {
            PimContactRecord me;
            me.firstName = QStringLiteral("Mia");
            me.lastName = QStringLiteral("Self");
            me.sortName = QStringLiteral("Self, Mia");
            me.mobileTelephoneNumber = QStringLiteral("555 0100");
            zvtest::WriteContactsVolume(d.Device(), {me});
        }
        std::unique_ptr<MessagingService> service = OpenService(d);
        d.Submit({QStringLiteral("+15550100")}, QStringLiteral("note to self"));
        ASSERT_EQ(service->ProcessPending(), S_OK);
        std::unique_ptr<DeviceStore> store;
        ASSERT_EQ(DeviceStore::Open(d.Env(), &store), S_OK);
        std::vector<ListedFolder> folders;
        ASSERT_EQ(store->List(&folders), S_OK);
        QStringList senders;
        for (const ListedFolder &f : folders) {
            if (f.storeName == QLatin1String("SMS") && f.role == ROLE_INBOX) {
                for (const ListedMessage &m : f.messages)
                    senders << m.message.senderName;
            }
        }
        EXPECT_EQ(senders, QStringList(withContact ? QStringLiteral("Mia Self") : QStringLiteral("+15550100")));
    }
}

// Only what the program submitted is the messaging system's: a draft still being
// written and messages put into the Outbox by an import stay where they are.
TEST(Sending, OnlySubmittedMessagesMove)
{
    SendingDevice d;
    std::unique_ptr<DeviceStore> store;
    ASSERT_EQ(DeviceStore::Create(d.Env(), &store), S_OK);
    StoredMessage imported;
    imported.subject = QStringLiteral("imported, never submitted");
    imported.flags = MSGFLAG_UNSENT;
    imported.recipients.push_back({1, QStringLiteral("SMS"), QStringLiteral("+1"), QStringLiteral("One")});
    std::vector<QByteArray> entries;
    ASSERT_EQ(store->AddMessages(ROLE_OUTBOX, {imported}, &entries), S_OK);
    ASSERT_EQ(store->AddMessages(ROLE_DRAFTS, {imported}, &entries), S_OK);
    const QByteArray draft = entries.front();
    const QByteArray submitted = d.Submit({QStringLiteral("+1")}, QStringLiteral("submitted"));

    std::unique_ptr<MessagingService> service = OpenService(d);
    PassSummary summary;
    ASSERT_EQ(service->ProcessPending(&summary), S_OK);
    EXPECT_EQ(summary.movedToOutbox, 1);
    EXPECT_EQ(summary.sent, 1);
    EXPECT_EQ(d.RoleOf(submitted), ROLE_SENT_ITEMS);
    EXPECT_EQ(d.RoleOf(draft), ROLE_DRAFTS);
    EXPECT_EQ(d.Count(ROLE_OUTBOX), 1);
    std::vector<OutboxEntry> outbox;
    ASSERT_EQ(service->ListOutbox(&outbox), S_OK);
    EXPECT_TRUE(outbox.empty());
}
