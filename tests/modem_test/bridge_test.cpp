// Receiving: every text the modem holds or receives goes into the Inbox exactly once
// and only then off the modem, across start-up, live arrival, multi-part texts, a
// modem that goes and comes back, and a burst.
#include "contactsvolume.h"
#include "modembench.h"
#include "platform/mapi/devicestore.h"
#include "platform/mapi/propvalue.h"
#include "platform/modem/modembridge.h"
#include "platform/modem/modeminbox.h"
#include "waitfor.h"

#include <QDateTime>
#include <QMap>
#include <QSet>

using namespace zv;
using namespace zv::mapi;
using namespace zv::modem;

namespace {

using zvtest::kWaitMs;

class BridgeTest : public zvtest::ModemBench {
protected:
    // A bridge on the device, through a connection of its own, started.
    std::unique_ptr<ModemBridge> StartBridge()
    {
        auto bridge = std::make_unique<ModemBridge>(device.Device(), bus.Connect(QStringLiteral("bridge")), QString());
        QString error;
        EXPECT_TRUE(bridge->Start(&error)) << error.toStdString();
        return bridge;
    }

    QVariantMap Text(const QString &number, const QString &text, const QString &timestamp = QString())
    {
        QVariantMap p{{QStringLiteral("Number"), number}, {QStringLiteral("Text"), text}};
        if (!timestamp.isEmpty())
            p.insert(QStringLiteral("Timestamp"), timestamp);
        return p;
    }
};

QStringList Texts(const std::vector<StoredMessage> &messages)
{
    QStringList texts;
    for (const StoredMessage &m : messages)
        texts << m.subject;
    texts.sort();
    return texts;
}

}  // namespace

// Texts that came while nothing ran are the ones users lose: each must be stored once,
// with the modem's number, text and time in UTC, and then leave the modem.
TEST_F(BridgeTest, StoresWhatTheModemHeldAtStartOnceAndDeletesIt)
{
    ASSERT_EQ(mock.Receive(Text(QStringLiteral("+15550111"), QStringLiteral("before"),
                                QStringLiteral("2026-12-16T15:04:05+01:00")), false, 3).size(), 3);
    std::unique_ptr<ModemBridge> bridge = StartBridge();
    ASSERT_TRUE(zvtest::WaitFor([&] { return mock.Stored() == 0; }, kWaitMs));
    const std::vector<StoredMessage> inbox = Inbox();
    ASSERT_EQ(Texts(inbox), (QStringList{"before 1", "before 2", "before 3"}));
    const QDateTime sent(QDate(2026, 12, 16), QTime(14, 4, 5), Qt::UTC);
    for (const StoredMessage &m : inbox) {
        EXPECT_EQ(m.senderAddress, QStringLiteral("+15550111"));
        EXPECT_EQ(m.deliveryTime, FileTimeFromDateTime(sent));
        EXPECT_EQ(m.msgStatus, MSGSTATUS_SMS);
    }
    EXPECT_EQ(bridge->Counts().stored, 3);
    EXPECT_EQ(Rows("modem_received"), 3);
}

// The program shows a new text because the store reports it created: a text that
// arrives while the bridge runs must come with that report, and only once.
TEST_F(BridgeTest, LiveTextArrivesWithACreatedReport)
{
    uint32_t connection = 0;
    ASSERT_EQ(device.Store()->Advise({}, fnevObjectCreated, &sink, &connection), S_OK);
    std::unique_ptr<ModemBridge> bridge = StartBridge();
    ASSERT_FALSE(bridge->Modem().path.isEmpty());
    ASSERT_EQ(mock.Receive(Text(QStringLiteral("BANK"), QStringLiteral("live")), true).size(), 1);
    ASSERT_TRUE(zvtest::WaitFor([&] { return bridge->Counts().stored == 1 && mock.Stored() == 0; }, kWaitMs));
    const std::vector<Notification> reports = sink.WaitForCount(1);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.front().parentId, device.FolderEntry(ROLE_INBOX));
    EXPECT_EQ(Texts(Inbox()), QStringList{"live"});
    device.Store()->Unadvise(connection);
}

// A multi-part text is announced before its last part: storing it then would show half
// a text, and storing it again when complete would show it twice.
TEST_F(BridgeTest, MultiPartTextIsStoredOnceWhenComplete)
{
    std::unique_ptr<ModemBridge> bridge = StartBridge();
    QVariantMap arriving = Text(QStringLiteral("+15550112"), QStringLiteral("first half"));
    arriving.insert(QStringLiteral("State"), 2u);
    const QStringList paths = mock.Receive(arriving, true);
    ASSERT_EQ(paths.size(), 1);
    ASSERT_TRUE(zvtest::WaitFor([&] { return bridge->Counts().considered >= 1; }, kWaitMs));
    EXPECT_TRUE(Inbox().empty());
    EXPECT_EQ(mock.Stored(), 1);
    // As ModemManager completes it: Text and State in one PropertiesChanged.
    ASSERT_TRUE(mock.SetSmsProperties(paths.front(),
                                      {{QStringLiteral("Text"), QStringLiteral("first half, second half")},
                                       {QStringLiteral("State"), 3u}}));
    ASSERT_TRUE(zvtest::WaitFor([&] { return mock.Stored() == 0; }, kWaitMs));
    EXPECT_EQ(Texts(Inbox()), QStringList{"first half, second half"});
}

// A modem that goes away (ModemManager restarts, a USB modem is pulled, the machine
// suspends) and comes back with texts it received meanwhile must not lose them.
TEST_F(BridgeTest, ModemThatVanishesAndReturnsIsCaughtUp)
{
    std::unique_ptr<ModemBridge> bridge = StartBridge();
    ASSERT_FALSE(bridge->Modem().path.isEmpty());
    ASSERT_TRUE(mock.RemoveModem());
    ASSERT_TRUE(zvtest::WaitFor([&] { return bridge->Modem().path.isEmpty(); }, kWaitMs));
    ASSERT_EQ(mock.Receive(Text(QStringLiteral("+15550113"), QStringLiteral("while away")), false).size(), 1);
    ASSERT_TRUE(mock.AddModem());
    ASSERT_TRUE(zvtest::WaitFor([&] { return mock.Stored() == 0; }, kWaitMs));
    EXPECT_FALSE(bridge->Modem().path.isEmpty());
    EXPECT_EQ(Texts(Inbox()), QStringList{"while away"});

    // ModemManager itself restarting is the same: the new one is found, and its modem,
    // announced later, listed.
    mock.Stop();
    ASSERT_TRUE(zvtest::WaitFor([&] { return bridge->Modem().path.isEmpty(); }, kWaitMs));
    ASSERT_TRUE(mock.Start(bus.Address(), bus.Connection(), false));
    ASSERT_EQ(mock.Receive(Text(QStringLiteral("+15550113"), QStringLiteral("after restart")), false).size(), 1);
    ASSERT_TRUE(mock.AddModem());
    ASSERT_TRUE(zvtest::WaitFor([&] { return !bridge->Modem().path.isEmpty() && mock.Stored() == 0; }, kWaitMs));
    EXPECT_EQ(Texts(Inbox()), (QStringList{"after restart", "while away"}));
}

// A text found on the modem again (the bridge stopped between storing and deleting, or
// the delete failed) must only be deleted, not shown twice.
TEST_F(BridgeTest, TextStoredButNotDeletedIsNotStoredAgain)
{
    ASSERT_TRUE(mock.RefuseDelete(QStringLiteral("SIM busy")));
    ASSERT_EQ(mock.Receive(Text(QStringLiteral("+15550114"), QStringLiteral("kept"), QStringLiteral("261216150405+04")),
                           false, 2).size(), 2);
    {
        std::unique_ptr<ModemBridge> first = StartBridge();
        ASSERT_TRUE(zvtest::WaitFor([&] { return first->Counts().considered == 2; }, kWaitMs));
        EXPECT_EQ(first->Counts().deleted, 0);
        EXPECT_TRUE(first->Log().join(QLatin1Char('\n')).contains(QStringLiteral("SIM busy")));
    }
    EXPECT_EQ(mock.Stored(), 2);
    ASSERT_TRUE(mock.RefuseDelete(QString()));
    std::unique_ptr<ModemBridge> second = StartBridge();
    ASSERT_TRUE(zvtest::WaitFor([&] { return mock.Stored() == 0; }, kWaitMs));
    EXPECT_EQ(second->Counts().stored, 0);
    EXPECT_EQ(second->Counts().alreadyStored, 2);
    EXPECT_EQ(Texts(Inbox()), (QStringList{"kept 1", "kept 2"}));
}

// A modem gives no sender name. Named from the contacts as the text is stored, the
// conversation finds its contact again after a restart; a number no contact has keeps
// the number, and a contact added meanwhile names the next text.
TEST_F(BridgeTest, SendersAreNamedFromTheContacts)
{
    auto person = [](const char *first, const char *last, const char *number) {
        PimContactRecord r;
        r.firstName = QString::fromUtf8(first);
        r.lastName = QString::fromUtf8(last);
        r.sortName = r.lastName + QStringLiteral(", ") + r.firstName;
        r.mobileTelephoneNumber = QString::fromUtf8(number);
        return r;
    };
    zvtest::WriteContactsVolume(device.Device(), {person("Anna", "Berg", "+46 70 123 45 67")});
    std::unique_ptr<ModemBridge> bridge = StartBridge();
    ASSERT_EQ(mock.Receive(Text(QStringLiteral("+46701234567"), QStringLiteral("hej")), true).size(), 1);
    ASSERT_EQ(mock.Receive(Text(QStringLiteral("+15550199"), QStringLiteral("who")), true).size(), 1);
    ASSERT_TRUE(zvtest::WaitFor([&] { return bridge->Counts().stored == 2; }, kWaitMs));
    zvtest::WriteContactsVolume(device.Device(), {person("Carl", "Dunn", "555 0199")});
    ASSERT_EQ(mock.Receive(Text(QStringLiteral("+15550199"), QStringLiteral("who now")), true).size(), 1);
    ASSERT_TRUE(zvtest::WaitFor([&] { return bridge->Counts().stored == 3; }, kWaitMs));
    QMap<QString, std::pair<QString, QString>> senders;
    for (const StoredMessage &m : Inbox())
        senders.insert(m.subject, {m.senderName, m.senderAddress});
    EXPECT_EQ(senders.value("hej"), std::pair(QStringLiteral("Anna Berg"), QStringLiteral("+46701234567")));
    EXPECT_EQ(senders.value("who"), std::pair(QStringLiteral("+15550199"), QStringLiteral("+15550199")));
    EXPECT_EQ(senders.value("who now"), std::pair(QStringLiteral("Carl Dunn"), QStringLiteral("+15550199")));
}

// A burst (a network delivering what queued while the phone was off) must be stored
// whole, each text exactly once.
TEST_F(BridgeTest, BurstOf500IsStoredExactlyOnce)
{
    std::unique_ptr<ModemBridge> bridge = StartBridge();
    ASSERT_EQ(mock.Receive(Text(QStringLiteral("+15550115"), QStringLiteral("burst")), true, 500).size(), 500);
    ASSERT_TRUE(zvtest::WaitFor([&] { return mock.Stored() == 0; }, 300000));
    const QStringList texts = Texts(Inbox());
    EXPECT_EQ(texts.size(), 500);
    EXPECT_EQ(QSet<QString>(texts.begin(), texts.end()).size(), 500);
    EXPECT_EQ(bridge->Counts().stored, 500);
}

// A store that cannot take a text (here: no Inbox; in life a store busy past its
// timeout) must leave it on the modem and take it later, not drop it.
TEST_F(BridgeTest, TextTheStoreRefusedIsKeptAndTakenLater)
{
    std::unique_ptr<ModemBridge> bridge = StartBridge();
    {
        MapiEnvironment env;
        env.device = device.Device();
        std::unique_ptr<DeviceStore> store;
        ASSERT_EQ(DeviceStore::Create(env, &store), S_OK);
        ASSERT_EQ(store->RemoveFolder(QStringLiteral("SMS"), ROLE_INBOX), S_OK);
    }
    ASSERT_EQ(mock.Receive(Text(QStringLiteral("+15550116"), QStringLiteral("refused")), true).size(), 1);
    ASSERT_TRUE(zvtest::WaitFor([&] { return bridge->Counts().considered == 1; }, kWaitMs));
    EXPECT_EQ(mock.Stored(), 1);
    EXPECT_TRUE(bridge->Log().constLast().contains(QStringLiteral("did not take it")));
    {
        MapiEnvironment env;
        env.device = device.Device();
        std::unique_ptr<DeviceStore> store;
        ASSERT_EQ(DeviceStore::Create(env, &store), S_OK);
        ASSERT_EQ(store->ReplaceStores({QStringLiteral("E-mail"), QStringLiteral("SMS")}), S_OK);
    }
    ASSERT_EQ(mock.Receive(Text(QStringLiteral("+15550116"), QStringLiteral("next")), true).size(), 1);
    ASSERT_TRUE(zvtest::WaitFor([&] { return mock.Stored() == 0; }, kWaitMs));
    EXPECT_EQ(Texts(Inbox()), (QStringList{"next", "refused"}));
}

// ModemManager gives texts without a service-centre time an empty Timestamp, and a
// network may deliver two equal texts in one second: two "OK" from one number are two
// texts, each stored, counted and taken off the modem, whether they arrive while the
// bridge runs or wait for it on the modem.
TEST_F(BridgeTest, TwoTextsAlikeAreBothStored)
{
    const struct {
        const char *name;     // how the two texts come
        QString timestamp;    // both have this one
        bool live;            // true: they arrive while the bridge runs; false: before
    } cases[] = {
        {"no timestamp, arriving 3 s apart", QString(), true},
        {"no timestamp, waiting at start", QString(), false},
        {"same second, arriving", QStringLiteral("2026-12-16T15:04:05+01:00"), true},
        {"same second, waiting at start", QStringLiteral("2026-12-16T15:04:05+01:00"), false},
    };
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString from = QStringLiteral("+1555017%1").arg(number++);
        const auto receiveTwo = [&] {
            for (int i = 0; i < 2; ++i)
                ASSERT_EQ(mock.Receive(Text(from, QStringLiteral("OK"), c.timestamp), c.live).size(), 1);
        };
        if (!c.live)
            receiveTwo();
        std::unique_ptr<ModemBridge> bridge = StartBridge();
        if (c.live)
            receiveTwo();
        ASSERT_TRUE(zvtest::WaitFor([&] { return mock.Stored() == 0; }, kWaitMs));
        EXPECT_EQ(bridge->Counts().stored, 2);
        int stored = 0;
        for (const StoredMessage &m : Inbox())
            stored += m.senderAddress == from && m.subject == QLatin1String("OK");
        EXPECT_EQ(stored, 2);
    }
}

// A data message (a push notice for another program) is no text: it must never show as
// one, yet it must leave the modem, whose few places would otherwise fill up and stop
// every text from arriving; it is kept in the store with its sender, time and bytes.
TEST_F(BridgeTest, DataMessageIsKeptApartAndLeavesTheModem)
{
    std::unique_ptr<ModemBridge> bridge = StartBridge();
    const QByteArray bytes("\x01\x06\x03\xbe\xaf\x84push", 10);
    ASSERT_EQ(mock.Receive({{QStringLiteral("Number"), QStringLiteral("+15550180")},
                            {QStringLiteral("Data"), bytes},
                            {QStringLiteral("Timestamp"), QStringLiteral("2026-12-16T15:04:05+01:00")}},
                           true).size(), 1);
    ASSERT_TRUE(zvtest::WaitFor([&] { return mock.Stored() == 0; }, kWaitMs));
    EXPECT_TRUE(Inbox().empty());
    EXPECT_EQ(bridge->Counts().data, 1);
    EXPECT_EQ(bridge->Counts().stored, 0);
    std::unique_ptr<ModemInbox> inbox;
    ASSERT_EQ(ModemInbox::Open(device.Device(), &inbox), S_OK);
    std::vector<DataMessage> kept;
    ASSERT_TRUE(inbox->DataMessages(&kept));
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept.front().number, QStringLiteral("+15550180"));
    EXPECT_EQ(kept.front().data, bytes);
    EXPECT_EQ(kept.front().port, -1);
    EXPECT_EQ(kept.front().time, FileTimeFromDateTime(QDateTime(QDate(2026, 12, 16), QTime(14, 4, 5), Qt::UTC)));
    EXPECT_EQ(inbox->ReceivedCount(), 0);
    EXPECT_EQ(inbox->DataCount(), 1);
}
