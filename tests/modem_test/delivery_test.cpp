// Delivery reports: a text sent through the modem asks the network for one (unless the
// device setting says not to), the report that comes back is recorded on that sent
// text and leaves the modem, and the store answers when the text was delivered.
#include "modembench.h"
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapifunctions.h"
#include "platform/mapi/propvalue.h"
#include "platform/messaging/messagingservice.h"
#include "platform/modem/deliveryreports.h"
#include "platform/modem/modembridge.h"
#include "platform/modem/modemnames.h"
#include "platform/modem/modemtransport.h"
#include "platform/registry/programkeys.h"
#include "platform/registry/registry.h"
#include "waitfor.h"

#include <QDateTime>

using namespace zv;
using namespace zv::mapi;
using namespace zv::modem;

namespace {

using zvtest::kWaitMs;
constexpr int64_t kSecond = 10000000;   // file times count 100 ns

class DeliveryTest : public zvtest::ModemBench {
protected:
    // What the store keeps of the message's delivery, recipient by recipient.
    std::vector<RecipientDelivery> Deliveries(const QByteArray &entry)
    {
        MapiEnvironment env;
        env.device = device.Device();
        std::unique_ptr<DeviceStore> store;
        std::vector<ListedFolder> folders;
        if (DeviceStore::Open(env, &store) != S_OK || store->List(&folders) != S_OK)
            return {};
        for (const ListedFolder &f : folders) {
            for (const ListedMessage &m : f.messages) {
                if (m.entry == entry)
                    return m.deliveries;
            }
        }
        return {};
    }

    // The recipient row of a one-recipient message.
    int64_t RecipientOf(StoreDatabase &db, const QByteArray &entry)
    {
        SqlStatement q = db.Prepare(
            "SELECT r.id FROM recipients r JOIN messages m ON m.id = r.message_id WHERE m.entry = ?");
        q.Bind(1, entry);
        return q.Next() ? q.Int(0) : 0;
    }
};

QVariantMap Report(const QString &number, uint reference, uint status, const QString &discharge)
{
    return {{QStringLiteral("PduType"), kPduTypeStatusReport},
            {QStringLiteral("Number"), number},
            {QStringLiteral("MessageReference"), reference},
            {QStringLiteral("DeliveryState"), status},
            {QStringLiteral("Timestamp"), QStringLiteral("2026-12-16T15:00:00+01:00")},
            {QStringLiteral("DischargeTimestamp"), discharge}};
}

}  // namespace

// The report is how a user learns that a text arrived (or never will): it must land on
// the text it is about, by the modem's reference and the recipient, say delivered or
// failed with the network's time, keep "still trying" from counting as either, never
// be overturned once final, and never stay on the modem, whose few places it would
// fill for good.
TEST_F(DeliveryTest, ReportIsRecordedOnTheTextSentAndLeavesTheModem)
{
    const struct {
        const char *name;             // what the network reports
        const char *sent;             // the number the text went to
        const char *reported;         // the number the report names
        std::vector<uint> statuses;   // the reports, in the order they come
        int32_t outcome;              // what the text's delivery says then
    } cases[] = {
        {"delivered", "+15550160", "+15550160", {0x00}, DELIVERY_DELIVERED},
        {"forwarded, unconfirmed", "+15550161", "+15550161", {0x01}, DELIVERY_DELIVERED},
        {"still trying", "+15550162", "+15550162", {0x21}, DELIVERY_WAITING},
        {"still trying, then delivered", "+15550163", "+15550163", {0x21, 0x00}, DELIVERY_DELIVERED},
        {"refused for good", "+15550164", "+15550164", {0x41}, DELIVERY_FAILED},
        {"given up", "+15550165", "+15550165", {0x62}, DELIVERY_FAILED},
        {"delivered, then a late failure", "+15550166", "+15550166", {0x00, 0x46}, DELIVERY_DELIVERED},
        {"sent national, reported international", "07700 900123", "+447700900123", {0x00}, DELIVERY_DELIVERED},
        {"a report for another number", "+15550167", "+15550999", {0x00}, DELIVERY_WAITING},
    };
    std::unique_ptr<MessagingService> service = Service();
    ModemBridge bridge(device.Device(), bus.Connect(QStringLiteral("bridge")), QString());
    QString error;
    ASSERT_TRUE(bridge.Start(&error)) << error.toStdString();
    int minute = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray entry = device.Submit({QString::fromLatin1(c.sent)}, QString::fromLatin1(c.name));
        ASSERT_FALSE(entry.isEmpty());
        ASSERT_EQ(service->ProcessPending(), S_OK);
        ASSERT_EQ(device.RoleOf(entry), ROLE_SENT_ITEMS);
        const zvtest::ModemManagerMock::SentReport sent = mock.SentReports().constLast();
        EXPECT_TRUE(sent.reportRequested);
        const QString discharge = QStringLiteral("2026-12-16T16:%1:05+01:00").arg(++minute, 2, 10, QLatin1Char('0'));
        for (const uint status : c.statuses) {
            const int reports = bridge.Counts().reports;
            const QVariantMap report = Report(QString::fromLatin1(c.reported), sent.reference, status, discharge);
            ASSERT_EQ(mock.Receive(report, true).size(), 1);
            ASSERT_TRUE(
                zvtest::WaitFor([&] { return bridge.Counts().reports > reports && mock.Stored() == 0; }, kWaitMs));
        }
        const std::vector<RecipientDelivery> deliveries = Deliveries(entry);
        ASSERT_EQ(deliveries.size(), 1u);
        EXPECT_EQ(deliveries.front().outcome, c.outcome);
        const int64_t dischargeTime = FileTimeFromDateTime(QDateTime::fromString(discharge, Qt::ISODate));
        int64_t delivered = 0;
        if (c.outcome == DELIVERY_DELIVERED) {
            EXPECT_EQ(SmsGetDeliveredTime(device.Env(), entry, &delivered), S_OK);
            EXPECT_EQ(delivered, dischargeTime);
        } else {
            EXPECT_EQ(SmsGetDeliveredTime(device.Env(), entry, &delivered), MAPI_E_NOT_FOUND);
            EXPECT_EQ(deliveries.front().reported, c.outcome == DELIVERY_FAILED ? dischargeTime : 0);
        }
    }
    EXPECT_EQ(mock.Stored(), 0);
}

// The network may answer before the messaging system has recorded the text it answers
// (the report comes while the send returns): the report is kept and found when the
// text is recorded, but only one that came during that send, from that modem, about
// that number.
TEST_F(DeliveryTest, ReportBeforeItsTextIsRecordedIsMatchedLater)
{
    const struct {
        const char *name;        // the report kept
        const char *reporter;    // the modem it came from
        const char *number;      // the recipient it names
        int64_t before;          // seconds it came before the text was recorded
        bool matched;            // whether the text takes it
    } cases[] = {
        {"during the send", "350000000000001", "+15550170", 10, true},
        {"an hour before", "350000000000001", "+15550170", 3600, false},
        {"from another modem", "350000000000002", "+15550170", 10, false},
        {"about another number", "350000000000001", "+15550171", 10, false},
    };
    std::unique_ptr<StoreDatabase> db;
    ASSERT_EQ(StoreDatabase::Open(device.Device().StorePath(), DeviceDatabase::Mode::Existing, &db), S_OK);
    uint reference = 40;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray entry = device.Submit({QStringLiteral("+15550170")}, QString::fromLatin1(c.name));
        const int64_t recipient = RecipientOf(*db, entry);
        ASSERT_NE(recipient, 0);
        const int64_t requested = FileTimeNow();
        StatusReport report;
        report.reporter = QString::fromLatin1(c.reporter);
        report.reference = int(++reference);
        report.number = QString::fromLatin1(c.number);
        report.status = 0;
        report.received = requested - c.before * kSecond;
        report.reported = report.received;
        ASSERT_EQ(TakeReport(*db, report), ReportTaken::Kept);
        ASSERT_TRUE(ExpectReport(*db, recipient, QStringLiteral("350000000000001"), reference, requested));
        const std::vector<RecipientDelivery> deliveries = Deliveries(entry);
        ASSERT_EQ(deliveries.size(), 1u);
        EXPECT_EQ(deliveries.front().outcome, c.matched ? DELIVERY_DELIVERED : DELIVERY_WAITING);
        SqlStatement kept = db->Prepare("SELECT COUNT(*) FROM unmatched_reports WHERE reference = ?");
        kept.Bind(1, int64_t(reference));
        ASSERT_TRUE(kept.Next());
        EXPECT_EQ(kept.Int(0), c.matched ? 0 : 1);
    }
}

// Reports cost the user nothing on most networks, but some charge for them or the
// user may not want them: the device setting turns the request off, and then nothing
// waits for a report that will not come.
TEST_F(DeliveryTest, TheDeviceSettingDecidesWhetherReportsAreAskedFor)
{
    Registry registry(device.Device().RegistryPath());
    RegKey key;
    ASSERT_EQ(registry.CreateKey(Hive::LocalMachine, QLatin1String(kMessagingKeyPath), &key), S_OK);
    const struct {
        const char *name;   // the setting
        int value;          // the value written; -1: none
        bool asked;         // whether the text asks for a report
    } cases[] = {{"not set", -1, true}, {"on", 1, true}, {"off", 0, false}};
    int sent = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.value >= 0) {
            ASSERT_EQ(registry.SetDword(key, QLatin1String(kDeliveryReportsValue), uint32_t(c.value)), S_OK);
        }
        EXPECT_EQ(ModemTransport::DeliveryReportsWanted(device.Device()), c.asked);
        const QByteArray entry = device.Submit({QStringLiteral("+15550175")}, QString::fromLatin1(c.name));
        ASSERT_EQ(Service()->ProcessPending(), S_OK);
        ASSERT_EQ(mock.SentReports().size(), ++sent);
        EXPECT_EQ(mock.SentReports().constLast().reportRequested, c.asked);
        EXPECT_EQ(Deliveries(entry).size(), c.asked ? 1u : 0u);
    }
}
