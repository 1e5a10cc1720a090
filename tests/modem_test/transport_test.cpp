// Sending through the modem: a submitted text becomes one text on the modem, reaches
// Sent Items when the modem sent it, and stays in the Outbox with the modem's own words
// when it did not.
#include "modembench.h"
#include "platform/messaging/messagingservice.h"
#include "platform/messaging/transportsetting.h"
#include "platform/modem/modeminbox.h"
#include "platform/modem/modemnames.h"
#include "platform/modem/modemtransport.h"
#include "platform/registry/programkeys.h"
#include "platform/registry/registry.h"

using namespace zv;
using namespace zv::mapi;
using namespace zv::modem;

namespace {

class TransportTest : public zvtest::ModemBench {};

}  // namespace

// The text must reach the modem as written, to every recipient, and the message must
// then be in Sent Items; the created text must not stay filling the modem's storage.
TEST_F(TransportTest, SentTextGoesToSentItems)
{
    const QString longText = QString(500, QLatin1Char('x'));
    const QByteArray entry = device.Submit({QStringLiteral("+15550120"), QStringLiteral("+15550121")}, longText);
    ASSERT_FALSE(entry.isEmpty());
    std::unique_ptr<MessagingService> service = Service();
    PassSummary summary;
    ASSERT_EQ(service->ProcessPending(&summary), S_OK);
    EXPECT_EQ(summary.sent, 1);
    EXPECT_EQ(device.RoleOf(entry), ROLE_SENT_ITEMS);
    const QList<QPair<QString, QString>> sent = mock.Sent();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent.at(0), qMakePair(QStringLiteral("+15550120"), longText));
    EXPECT_EQ(sent.at(1), qMakePair(QStringLiteral("+15550121"), longText));
    EXPECT_EQ(mock.Stored(), 0);
    std::unique_ptr<ModemInbox> inbox;
    ASSERT_EQ(ModemInbox::Open(device.Device(), &inbox), S_OK);
    EXPECT_EQ(inbox->SentCount(), 2);
}

// A failure must never look like a sent text: it stays in the Outbox with a reason the
// user can act on, whether the modem refused, is missing, or the bus is unreachable.
TEST_F(TransportTest, FailureStaysInTheOutboxWithTheModemsReason)
{
    struct Case {
        const char *name;                                   // what went wrong
        std::function<void(zvtest::ModemManagerMock &)> arrange;  // makes it go wrong
        const char *reason;                                 // the Outbox's reason holds this
    };
    const Case cases[] = {
        {"the modem refuses", [](zvtest::ModemManagerMock &m) { m.RefuseSend(QStringLiteral("Network timeout")); },
         "Network timeout"},
        {"no modem", [](zvtest::ModemManagerMock &m) { m.RemoveModem(); }, "no modem with text messaging"},
        {"no ModemManager", [](zvtest::ModemManagerMock &m) { m.Stop(); }, "ModemManager1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange(mock);
        const QByteArray entry = device.Submit({QStringLiteral("+15550122")}, QString::fromLatin1(c.name));
        std::unique_ptr<MessagingService> service = Service();
        ASSERT_EQ(service->ProcessPending(), S_OK);
        EXPECT_EQ(device.RoleOf(entry), ROLE_OUTBOX);
        std::vector<OutboxEntry> outbox;
        ASSERT_EQ(service->ListOutbox(&outbox), S_OK);
        ASSERT_FALSE(outbox.empty());
        EXPECT_TRUE(outbox.back().failed);
        EXPECT_TRUE(outbox.back().reason.contains(QLatin1String(c.reason))) << outbox.back().reason.toStdString();
    }
    EXPECT_TRUE(mock.Sent().isEmpty());
}

// The device setting chooses the modem like the other transports, so the program's
// own runner sends through the modem without being told anything else.
TEST_F(TransportTest, SettingChoosesTheModem)
{
    Registry registry(device.Device().RegistryPath());
    ASSERT_EQ(TransportSetting::Write(registry, QStringLiteral("modem")), S_OK);
    QString name;
    ASSERT_EQ(TransportSetting::Read(registry, &name), S_OK);
    EXPECT_EQ(name, QStringLiteral("modem"));
    std::unique_ptr<MessageTransport> transport = TransportSetting::Make(name, device.Device());
    ASSERT_NE(transport, nullptr);
    EXPECT_FALSE(transport->LoopsBackOwnNumber());
}

// A machine may have several modems (a phone's and a USB stick's): the one named in the
// device registry, by path or by its equipment identifier, must be the one used, and a
// name that matches none must fail rather than fall back to another modem.
TEST_F(TransportTest, TheModemNamedIsTheOneUsed)
{
    struct Case {
        const char *wanted;  // the registry's value
        bool found;          // whether the mock's modem answers to it
    };
    const Case cases[] = {
        {"", true},
        {"/org/freedesktop/ModemManager1/Modem/0", true},
        {"350000000000001", true},
        {"/org/freedesktop/ModemManager1/Modem/7", false},
        {"350000000000002", false},
    };
    Registry registry(device.Device().RegistryPath());
    RegKey key;
    ASSERT_EQ(registry.CreateKey(Hive::LocalMachine, QLatin1String(kMessagingKeyPath), &key), S_OK);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wanted);
        ASSERT_EQ(registry.SetString(key, QLatin1String(kModemValue), QString::fromLatin1(c.wanted)), S_OK);
        const QString wanted = ModemTransport::WantedModem(device.Device());
        EXPECT_EQ(wanted, QString::fromLatin1(c.wanted));
        ModemTransport transport(bus.Address(), wanted, std::nullopt);
        const TransmitResult result = transport.Transmit(QStringLiteral("+15550123"), QString::fromLatin1(c.wanted));
        EXPECT_EQ(result.ok, c.found) << result.reason.toStdString();
        if (!c.found) {
            EXPECT_TRUE(result.reason.contains(QString::fromLatin1(c.wanted))) << result.reason.toStdString();
        }
    }
    EXPECT_EQ(mock.Sent().size(), 3);
}
