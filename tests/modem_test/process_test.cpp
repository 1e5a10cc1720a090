// `zvdevice modem` as its own process, as the user service runs it: killed between
// storing and deleting it costs nothing, it sends what the program submitted when it
// is the device's runner, and --status tells what it found and did.
#include "modembench.h"
#include "platform/mapi/mapifunctions.h"
#include "platform/messaging/transportsetting.h"
#include "platform/modem/modemtransport.h"
#include "platform/registry/registry.h"
#include "waitfor.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

using namespace zv;
using namespace zv::mapi;

namespace {

using zvtest::kWaitMs;

class ProcessTest : public zvtest::ModemBench {
protected:
    void TearDown() override
    {
        if (bridge.state() != QProcess::NotRunning) {
            bridge.terminate();
            bridge.waitForFinished(10000);
        }
    }

    void StartBridge()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("ZORVANE_DEVICE"));
        bridge.setProcessEnvironment(environment);
        bridge.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        bridge.start(QStringLiteral(ZVDEVICE_PATH), {QStringLiteral("--device"), device.Device().Path(),
                                                     QStringLiteral("modem"), QStringLiteral("--bus"), bus.Address()});
        ASSERT_TRUE(bridge.waitForStarted());
    }

    QString Run(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral(ZVDEVICE_PATH), QStringList{QStringLiteral("--device"), device.Device().Path()} + args);
        p.waitForFinished(kWaitMs);
        return QString::fromUtf8(p.readAllStandardOutput());
    }

    QProcess bridge;
};

}  // namespace

// The bridge killed after a text is stored but before the modem deleted it (a crash, a
// power cut) must not show that text twice when it runs again.
TEST_F(ProcessTest, KilledBetweenStoringAndDeletingStoresNothingTwice)
{
    ASSERT_TRUE(mock.RefuseDelete(QStringLiteral("SIM busy")));
    ASSERT_EQ(mock.Receive({{QStringLiteral("Number"), QStringLiteral("+15550140")},
                            {QStringLiteral("Text"), QStringLiteral("crash")},
                            {QStringLiteral("Timestamp"), QStringLiteral("2026-12-16T10:00:00Z")}},
                           false, 3).size(), 3);
    StartBridge();
    ASSERT_TRUE(zvtest::WaitFor([&] { return Inbox().size() == 3; }, kWaitMs));
    ::kill(pid_t(bridge.processId()), SIGKILL);
    ASSERT_TRUE(bridge.waitForFinished(kWaitMs));
    EXPECT_EQ(mock.Stored(), 3);

    ASSERT_TRUE(mock.RefuseDelete(QString()));
    StartBridge();
    ASSERT_TRUE(zvtest::WaitFor([&] { return mock.Stored() == 0; }, kWaitMs));
    EXPECT_EQ(Inbox().size(), 3u);

    const QString status = Run({QStringLiteral("modem"), QStringLiteral("--status"), QStringLiteral("--bus"), bus.Address()});
    EXPECT_TRUE(status.contains(QStringLiteral("modem: /org/freedesktop/ModemManager1/Modem/0 (350000000000001)"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("own number: +15550100"))) << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("received: 3\n"))) << status.toStdString();
}

// With the program closed the bridge is the device's runner: a submitted text must
// still go out through the modem, and the modem's own number becomes the device's.
TEST_F(ProcessTest, BridgeSendsWhatWasSubmittedAndTakesTheOwnNumber)
{
    {
        Registry registry(device.Device().RegistryPath());
        ASSERT_EQ(TransportSetting::Write(registry, QStringLiteral("modem")), S_OK);
    }
    const QByteArray entry = device.Submit({QStringLiteral("+15550141")}, QStringLiteral("reply"));
    ASSERT_FALSE(entry.isEmpty());
    StartBridge();
    ASSERT_TRUE(zvtest::WaitFor([&] { return device.RoleOf(entry) == ROLE_SENT_ITEMS; }, kWaitMs));
    ASSERT_EQ(mock.Sent().size(), 1);
    EXPECT_EQ(mock.Sent().front(), qMakePair(QStringLiteral("+15550141"), QStringLiteral("reply")));
    SmsAddress own;
    ASSERT_TRUE(zvtest::WaitFor([&] { return SmsGetPhoneNumber(device.Env(), &own) == S_OK && own.address == QStringLiteral("+15550100"); }, kWaitMs));
    const QString status = Run({QStringLiteral("modem"), QStringLiteral("--status"), QStringLiteral("--bus"), bus.Address()});
    EXPECT_TRUE(status.contains(QStringLiteral("sent: 1\n"))) << status.toStdString();
}

// A text written while the modem was away fails for want of it; when the modem comes
// back the bridge must get it sent without the user sending again.
TEST_F(ProcessTest, TextThatFailedWithoutAModemIsSentWhenItReturns)
{
    {
        Registry registry(device.Device().RegistryPath());
        ASSERT_EQ(TransportSetting::Write(registry, QStringLiteral("modem")), S_OK);
    }
    ASSERT_TRUE(mock.RemoveModem());
    const QByteArray entry = device.Submit({QStringLiteral("+15550142")}, QStringLiteral("later"));
    ASSERT_FALSE(entry.isEmpty());
    StartBridge();
    ASSERT_TRUE(zvtest::WaitFor([&] { return Run({QStringLiteral("outbox")}).contains(QStringLiteral("failed")); }, kWaitMs));
    EXPECT_EQ(device.RoleOf(entry), ROLE_OUTBOX);
    ASSERT_TRUE(mock.AddModem());
    ASSERT_TRUE(zvtest::WaitFor([&] { return device.RoleOf(entry) == ROLE_SENT_ITEMS; }, kWaitMs));
    EXPECT_EQ(mock.Sent().size(), 1);
}

// What the bridge keeps must be visible from outside: a sent text's delivery in
// `zvdevice list`, the data messages in `zvdevice data-messages`; and the request for
// reports is turned off with `zvdevice set-option DeliveryReports 0`.
TEST_F(ProcessTest, ToolShowsDeliveriesAndDataMessages)
{
    {
        Registry registry(device.Device().RegistryPath());
        ASSERT_EQ(TransportSetting::Write(registry, QStringLiteral("modem")), S_OK);
    }
    const QByteArray entry = device.Submit({QStringLiteral("+15550143")}, QStringLiteral("did it come?"));
    ASSERT_FALSE(entry.isEmpty());
    StartBridge();
    ASSERT_TRUE(zvtest::WaitFor([&] { return device.RoleOf(entry) == ROLE_SENT_ITEMS; }, kWaitMs));
    ASSERT_EQ(mock.SentReports().size(), 1);
    ASSERT_TRUE(mock.SentReports().front().reportRequested);
    ASSERT_EQ(mock.Receive({{QStringLiteral("PduType"), 3u},
                            {QStringLiteral("Number"), QStringLiteral("+15550143")},
                            {QStringLiteral("MessageReference"), mock.SentReports().front().reference},
                            {QStringLiteral("DeliveryState"), 0u},
                            {QStringLiteral("DischargeTimestamp"), QStringLiteral("2026-12-16T10:05:00Z")}},
                           true).size(), 1);
    ASSERT_EQ(mock.Receive({{QStringLiteral("Number"), QStringLiteral("+15550144")},
                            {QStringLiteral("Data"), QByteArray("\x01\x02\xff", 3)},
                            {QStringLiteral("Timestamp"), QStringLiteral("2026-12-16T10:06:00Z")}},
                           true).size(), 1);
    ASSERT_TRUE(zvtest::WaitFor([&] { return mock.Stored() == 0; }, kWaitMs));

    const auto local = [](int minute) {
        return QDateTime(QDate(2026, 12, 16), QTime(10, minute), Qt::UTC).toLocalTime().toString(
            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    const QString list = Run({QStringLiteral("list")});
    const QString line = QStringLiteral("to +15550143 (Name of +15550143)  [delivered %1]  \"did it come?\"");
    EXPECT_TRUE(list.contains(line.arg(local(5)))) << list.toStdString();
    const QString data = Run({QStringLiteral("data-messages")});
    EXPECT_EQ(data, QStringLiteral("%1  from +15550144  port -  3 bytes  0102ff\n").arg(local(6)));

    EXPECT_TRUE(modem::ModemTransport::DeliveryReportsWanted(device.Device()));
    Run({QStringLiteral("set-option"), QStringLiteral("DeliveryReports"), QStringLiteral("0")});
    EXPECT_FALSE(modem::ModemTransport::DeliveryReportsWanted(device.Device()));
}
