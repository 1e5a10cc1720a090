// What a modem (or a broken ModemManager) may hand over: each text is stored as well as
// it can be read, or left on the modem with a logged reason; the bridge never stops
// and never deletes what it did not store. The mock offers exactly the properties a
// case gives (ReceiveRaw), as a broken service might.
#include "modembench.h"
#include "platform/mapi/propvalue.h"
#include "platform/modem/modembridge.h"
#include "waitfor.h"

#include <QDBusObjectPath>
#include <QDateTime>

using namespace zv;
using namespace zv::mapi;
using namespace zv::modem;
using zvtest::Props;

namespace {

using zvtest::kWaitMs;

// Where a message ends up.
enum class Kept {
    Inbox,   // stored as a text and off the modem
    Modem,   // left on the modem, with a line in the log
    Apart,   // off the modem, kept in the store but not as a text (data, reports)
};

struct BadInput {
    const char *name;          // what is odd about the text
    QVariantMap properties;    // the Sms properties the mock offers
    Kept kept;                 // where it ends up
    QString number;            // the stored sender
    QString text;              // the stored text
    QString utc;               // the stored time, ISO 8601 UTC; empty: the moment of storing
};

}  // namespace

class BadInputTest : public zvtest::ModemBench {};

TEST_F(BadInputTest, EachMessageIsStoredAsReadOrLeftOnTheModem)
{
    const QString n = QStringLiteral("+15550130");
    const BadInput cases[] = {
        {"empty number", Props({{"Number", QString()}, {"Text", QStringLiteral("no number")}}), Kept::Inbox, QString(),
         QStringLiteral("no number"), QString()},
        {"missing number", Props({{"Text", QStringLiteral("missing number")}}), Kept::Inbox, QString(),
         QStringLiteral("missing number"), QString()},
        {"alphanumeric sender", Props({{"Number", QStringLiteral("BANK")}, {"Text", QStringLiteral("your code")}}),
         Kept::Inbox, QStringLiteral("BANK"), QStringLiteral("your code"), QString()},
        {"number of another type", Props({{"Number", 15550130}, {"Text", QStringLiteral("int number")}}), Kept::Inbox,
         QString(), QStringLiteral("int number"), QString()},
        {"text of another type", Props({{"Number", n}, {"Text", QByteArray("bytes")}}), Kept::Modem, {}, {}, {}},
        {"missing text", Props({{"Number", QStringLiteral("+15550132")}}), Kept::Inbox, QStringLiteral("+15550132"),
         QString(), QString()},
        {"ISO timestamp", Props({{"Number", n}, {"Text", QStringLiteral("iso")},
                                 {"Timestamp", QStringLiteral("2026-12-16T15:04:05+01:00")}}),
         Kept::Inbox, n, QStringLiteral("iso"), QStringLiteral("2026-12-16T14:04:05Z")},
        {"timestamp with hours only", Props({{"Number", n}, {"Text", QStringLiteral("hours")},
                                             {"Timestamp", QStringLiteral("2026-12-16T15:04:05-03")}}),
         Kept::Inbox, n, QStringLiteral("hours"), QStringLiteral("2026-12-16T18:04:05Z")},
        {"PDU timestamp (offset in hours)", Props({{"Number", n}, {"Text", QStringLiteral("pdu")},
                                 {"Timestamp", QStringLiteral("261216150405+04")}}),
         Kept::Inbox, n, QStringLiteral("pdu"), QStringLiteral("2026-12-16T11:04:05Z")},
        {"unreadable timestamp", Props({{"Number", n}, {"Text", QStringLiteral("when")},
                                        {"Timestamp", QStringLiteral("yesterday")}}),
         Kept::Inbox, n, QStringLiteral("when"), QString()},
        {"timestamp of another type", Props({{"Number", n}, {"Text", QStringLiteral("int time")}, {"Timestamp", 42}}),
         Kept::Inbox, n, QStringLiteral("int time"), QString()},
        {"State of another type", Props({{"Number", n}, {"Text", QStringLiteral("s")}, {"State", QStringLiteral("3")}}),
         Kept::Modem, {}, {}, {}},
        {"State signed", Props({{"Number", n}, {"Text", QStringLiteral("i")}, {"State", 3}}), Kept::Modem, {}, {}, {}},
        {"a text being sent", Props({{"Number", n}, {"Text", QStringLiteral("out")}, {"State", 4u}, {"PduType", 2u}}),
         Kept::Modem, {}, {}, {}},
        {"a data message", Props({{"Number", n}, {"Data", QByteArray("\x01\x02wap", 5)}}), Kept::Apart, {}, {}, {}},
        {"a status report of no text sent", Props({{"Number", n}, {"PduType", 3u}, {"MessageReference", 7u},
                                                   {"DeliveryState", 0u}}),
         Kept::Apart, {}, {}, {}},
        {"a status report without its reference", Props({{"Number", n}, {"PduType", 3u}, {"DeliveryState", 0u}}),
         Kept::Apart, {}, {}, {}},
    };
    std::unique_ptr<ModemBridge> bridge =
        std::make_unique<ModemBridge>(device.Device(), bus.Connect(QStringLiteral("bridge")), QString());
    QString error;
    ASSERT_TRUE(bridge->Start(&error)) << error.toStdString();
    for (const BadInput &c : cases) {
        SCOPED_TRACE(c.name);
        const size_t before = Inbox().size();
        const int considered = bridge->Counts().considered;
        const int64_t earliest = FileTimeFromDateTime(QDateTime::currentDateTimeUtc());
        const QStringList paths = mock.ReceiveRaw(c.properties, true);
        ASSERT_EQ(paths.size(), 1);
        ASSERT_TRUE(zvtest::WaitFor([&] { return bridge->Counts().considered > considered; }, kWaitMs));
        const int64_t latest = FileTimeFromDateTime(QDateTime::currentDateTimeUtc());
        const std::vector<StoredMessage> inbox = Inbox();
        if (c.kept == Kept::Apart) {
            EXPECT_EQ(inbox.size(), before);
            EXPECT_EQ(mock.Stored(), 0);
            continue;
        }
        if (c.kept == Kept::Modem) {
            EXPECT_EQ(inbox.size(), before);
            EXPECT_EQ(mock.Stored(), 1);
            // Every odd one is logged; a text being sent is simply not the Inbox's.
            if (QByteArray(c.name) != "a text being sent") {
                EXPECT_TRUE(bridge->Log().constLast().startsWith(paths.front())) << bridge->Log().constLast().toStdString();
            }
            // Out of the way of the next case, as another program would clear it.
            QDBusMessage del = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.ModemManager1"), bridge->Modem().path,
                QStringLiteral("org.freedesktop.ModemManager1.Modem.Messaging"), QStringLiteral("Delete"));
            del << QVariant::fromValue(QDBusObjectPath(paths.front()));
            ASSERT_EQ(bus.Connection().call(del).type(), QDBusMessage::ReplyMessage);
            continue;
        }
        ASSERT_EQ(inbox.size(), before + 1);
        EXPECT_EQ(mock.Stored(), 0);
        // The newest by delivery time is first, except for a timed one: find it by text.
        const StoredMessage *m = nullptr;
        for (const StoredMessage &s : inbox) {
            if (s.subject == c.text && s.senderAddress == c.number)
                m = &s;
        }
        ASSERT_NE(m, nullptr);
        if (c.utc.isEmpty()) {
            EXPECT_GE(m->deliveryTime, earliest - 10000000);
            EXPECT_LE(m->deliveryTime, latest + 10000000);
        } else {
            EXPECT_EQ(m->deliveryTime, FileTimeFromDateTime(QDateTime::fromString(c.utc, Qt::ISODate)));
        }
    }
}

// 10,000 texts waiting on the modem (a phone left off for a long time) must all arrive,
// each once, without the bridge giving up part of the way.
TEST_F(BadInputTest, TenThousandWaitingTextsAllArrive)
{
    ASSERT_EQ(mock.Receive(Props({{"Number", QStringLiteral("+15550131")}, {"Text", QStringLiteral("many")}}), false,
                           10000).size(), 10000);
    ModemBridge bridge(device.Device(), bus.Connect(QStringLiteral("bridge")), QString());
    QString error;
    ASSERT_TRUE(bridge.Start(&error)) << error.toStdString();
    ASSERT_TRUE(zvtest::WaitFor([&] { return mock.Stored() == 0; }, 600000));
    EXPECT_EQ(bridge.Counts().stored, 10000);
    EXPECT_EQ(Rows("modem_received"), 10000);
}
