// `zvdevice modem` as its own process, as the user service runs it: killed between
// storing and deleting it costs nothing, it sends what the program submitted when it
// is the device's runner, and --status tells what it found and did.
#include "modembench.h"
#include "platform/mapi/mapifunctions.h"
#include "platform/messaging/transportsetting.h"
#include "platform/registry/registry.h"
#include "waitfor.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>

using namespace zv;
using namespace zv::mapi;

namespace {

constexpr int kWaitMs = 30000;  // a hang guard, never a proof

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
        Registry registry(device.Device().FilePath(QStringLiteral("registry.db")));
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
        Registry registry(device.Device().FilePath(QStringLiteral("registry.db")));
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
