// The single message's "Delivered:" time comes from the store: for a sent message that
// the network reported delivered, read once per visit of the screen and again on the
// next one (a report may have come meanwhile), never for any other message.
#include "model/modeltables.h"
#include "platform/mapi/devicestore.h"
#include "platform/mapi/propvalue.h"
#include "platform/modem/deliveryreports.h"
#include "shell/deliveredtimes.h"
#include "tempdevice.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace zv;
using namespace zv::mapi;

namespace {

constexpr int64_t kSecond = 10000000;  // file times count 100 ns

// A message of `kind` in the conversation, standing for the stored `entry`.
TextMessage Message(ModelTables &model, int32_t kind, const QByteArray &entry)
{
    TextMessage m;
    m.kind = kind;
    m.body = QStringLiteral("hi");
    m.idIndex = model.messageIds.Append(entry);
    return m;
}

}  // namespace

TEST(DeliveredTimes, ReadsTheStoreOncePerVisitForSentMessagesOnly)
{
    zvtest::TempDevice device;
    MapiEnvironment env;
    env.device = device.Device();
    std::unique_ptr<DeviceStore> store;
    ASSERT_EQ(DeviceStore::Create(env, &store), S_OK);
    StoredMessage sent;
    sent.subject = QStringLiteral("hi");
    sent.recipients.push_back(StoredRecipient{1, QStringLiteral("SMS"), QStringLiteral("+15550190"), QString()});
    std::vector<QByteArray> sentEntries, receivedEntries;
    ASSERT_EQ(store->AddMessages(ROLE_SENT_ITEMS, {sent}, &sentEntries), S_OK);
    ASSERT_EQ(store->AddMessages(ROLE_INBOX, {StoredMessage()}, &receivedEntries), S_OK);
    store.reset();

    ModelTables model;
    Conversation conversation;
    conversation.messages.Append(Message(model, MESSAGE_SENT, sentEntries.front()));
    conversation.messages.Append(Message(model, MESSAGE_RECEIVED, receivedEntries.front()));
    model.SetCurrentConversation(model.conversations.Append(conversation));
    DeliveredTimes times;
    EXPECT_EQ(times.ForSelected(model, 0, &env), SystemTime{});  // no report asked for

    // The network's report comes while the message is on show.
    std::unique_ptr<StoreDatabase> db;
    ASSERT_EQ(StoreDatabase::Open(device.Device().StorePath(), DeviceDatabase::Mode::Existing, &db), S_OK);
    int64_t recipient = 0;
    {
        SqlStatement q = db->Prepare("SELECT id FROM recipients");
        ASSERT_TRUE(q.Next());
        recipient = q.Int(0);
    }
    const QDateTime when(QDate(2026, 3, 14), QTime(21, 6), Qt::UTC);
    ASSERT_TRUE(modem::ExpectReport(*db, recipient, QStringLiteral("modem"), 12, FileTimeNow()));
    modem::StatusReport report;
    report.reporter = QStringLiteral("modem");
    report.reference = 12;
    report.number = QStringLiteral("+15550190");
    report.reported = FileTimeFromDateTime(when);
    report.received = FileTimeNow() + kSecond;
    ASSERT_EQ(modem::TakeReport(*db, report), modem::ReportTaken::Matched);

    EXPECT_EQ(times.ForSelected(model, 0, &env), SystemTime{});  // the same visit: as read
    times.Forget();
    EXPECT_EQ(times.ForSelected(model, 0, &env), SystemTimeFromDateTime(when.toLocalTime()));
    EXPECT_EQ(times.ForSelected(model, 1, &env), SystemTime{});  // a received message
    EXPECT_EQ(times.ForSelected(model, 2, &env), SystemTime{});  // no such message
    EXPECT_EQ(times.ForSelected(model, 0, nullptr), SystemTime{});
}
