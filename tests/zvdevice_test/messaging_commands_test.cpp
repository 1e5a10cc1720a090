// The messaging commands of zvdevice: setting up the network stand-in, running one
// pass of the messaging system, and listing what waits or failed in the Outbox.
#include "platform/mapi/mapifunctions.h"
#include "platform/messaging/messaginglock.h"
#include "platform/messaging/messagingservice.h"
#include "platform/messaging/transportsetting.h"
#include "platform/registry/registry.h"
#include "sendingdevice.h"
#include "zvdevicerun.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

zvtest::ToolRun Tool(zvtest::SendingDevice &d, const QStringList &args)
{
    return zvtest::RunZvdevice(d.Device(), args);
}

}  // namespace

// What the set-up commands store is what the messaging system and the program read;
// a mistyped transport or number is refused with exit code 2 and changes nothing.
TEST(MessagingCommands, SetUpCommandsStoreOrRefuse)
{
    zvtest::TempDevice device;
    ASSERT_EQ(zvtest::RunZvdevice(device, {"init"}).exitCode, 0);
    const struct {
        QStringList args;   // the command
        int exitCode;       // what it answers
        const char *error;  // a part of its stderr; null for none
    } cases[] = {
        {{"set-transport", "modem"}, 0, nullptr},
        {{"set-transport", "refuse"}, 0, nullptr},
        {{"set-transport", "satellite"}, 2, "unknown transport 'satellite' (one of instant|refuse|modem)"},
        {{"set-transport", "Instant"}, 2, "unknown transport 'Instant'"},
        {{"set-transport"}, 2, "usage: zvdevice set-transport instant|refuse|modem"},
        {{"set-own-number", "+44 7700 900123"}, 0, nullptr},
        {{"set-own-number", "call me"}, 2, "'call me' is not a phone number"},
        {{"set-own-number", QString(257, QLatin1Char('1'))}, 2, "is not a phone number"},
        {{"set-own-number"}, 2, "usage: zvdevice set-own-number NUMBER"},
        {{"messaging", "--forever"}, 2, "usage: zvdevice messaging [--once]"},
        {{"outbox", "all"}, 2, "takes no arguments"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const zvtest::ToolRun run = zvtest::RunZvdevice(device, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << qPrintable(run.err);
        if (c.error) {
            EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.error))) << qPrintable(run.err);
        }
    }
    Registry registry(device.Device().RegistryPath());
    QString transport;
    ASSERT_EQ(TransportSetting::Read(registry, &transport), S_OK);
    EXPECT_EQ(transport, QStringLiteral("refuse"));
    mapi::MapiEnvironment env;
    env.device = device.Device();
    mapi::SmsAddress own;
    ASSERT_EQ(mapi::SmsGetPhoneNumber(env, &own), S_OK);
    EXPECT_EQ(own.address, QStringLiteral("+44 7700 900123"));
}

// `outbox` is how a tester sees why a text did not go: one line per message with its
// identifier, numbers, state, attempts, reason and the start of its text (never
// cutting a character in two); `messaging --once` says what its pass did.
TEST(MessagingCommands, OutboxListsWaitingAndFailedMessages)
{
    zvtest::SendingDevice d;
    ASSERT_EQ(Tool(d, {"set-transport", "refuse"}).exitCode, 0);
    const QString longText = QString(38, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80") + QStringLiteral(" and more");
    const QByteArray both = d.Submit({QStringLiteral("+1"), QStringLiteral("+2")}, longText);
    const QByteArray one = d.Submit({QStringLiteral("+3")}, QStringLiteral("two\nlines"));
    zvtest::ToolRun run = Tool(d, {"messaging", "--once"});
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_EQ(run.out, QStringLiteral("sent 0, failed 2, waiting 0\n"));
    ASSERT_EQ(Tool(d, {"messaging", "--once"}).exitCode, 0);  // attempts 2
    // A third one moved to the Outbox and refused, but its failure could not be
    // recorded: it waits, untried as far as the store knows.
    const QByteArray waiting = d.Submit({QStringLiteral("+4")}, QStringLiteral("not tried yet"));
    {
        FaultPlan faults{kMessagingFaultPoints};
        faults.Fail("Messaging.RecordFailure");
        std::unique_ptr<MessagingService> service;
        ASSERT_EQ(MessagingService::Open(d.Device(), &faults, &service), S_OK);
        ASSERT_EQ(service->ProcessPending(), S_OK);
    }

    run = Tool(d, {"outbox"});
    EXPECT_EQ(run.exitCode, 0) << qPrintable(run.err);
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << qPrintable(run.out);
    EXPECT_EQ(lines[0], QString::fromLatin1(both.toHex())
                            + QStringLiteral("  to +1, +2  failed  attempts 2  +1: refused by the test network;"
                                             " +2: refused by the test network  \"")
                            + QString(38, QLatin1Char('a')) + QChar(0x2026) + QStringLiteral("\""));
    EXPECT_EQ(lines[1], QString::fromLatin1(one.toHex())
                            + QStringLiteral("  to +3  failed  attempts 2  refused by the test network  \"two lines\""));
    EXPECT_EQ(lines[2], QString::fromLatin1(waiting.toHex())
                            + QStringLiteral("  to +4  waiting  attempts 0  -  \"not tried yet\""));

    // While another runner holds the device, a pass is refused and says why.
    MessagingLock lock;
    ASSERT_EQ(lock.TryAcquire(d.Device()), MessagingLock::State::Acquired);
    run = Tool(d, {"messaging", "--once"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("another runner works on"))) << qPrintable(run.err);
    lock.Release();

    ASSERT_EQ(Tool(d, {"set-transport", "instant"}).exitCode, 0);
    run = Tool(d, {"messaging", "--once"});
    EXPECT_EQ(run.out, QStringLiteral("sent 3, failed 0, waiting 0\n"));
    EXPECT_EQ(d.RoleOf(waiting), mapi::ROLE_SENT_ITEMS);
    run = Tool(d, {"outbox"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.isEmpty()) << qPrintable(run.out);
}
