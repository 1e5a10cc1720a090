// The runner: exactly one per device works (the program's thread or `zvdevice
// messaging`), a synchronisation asked for by any process wakes it, and a runner that
// starts sends what was asked for while none ran.
#include "platform/messaging/messaginglock.h"
#include "platform/messaging/messagingrunner.h"
#include "platform/messaging/messagingservice.h"
#include "recordingsink.h"
#include "sendingdevice.h"
#include "zvdeviceprocess.h"
#include "waitfor.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zv;
using namespace zv::mapi;
using zvtest::SendingDevice;

namespace {

// Waits (a hang guard, not a proof) until the message is in the folder of `role`.
bool WaitUntilIn(SendingDevice &d, const QByteArray &id, int32_t role)
{
    return zvtest::WaitFor([&] { return d.RoleOf(id) == role; }, 20000);
}

// Lets the program's wiring wake `runner` from MailSyncMessages.
void WakeOnSync(SendingDevice &d, std::unique_ptr<MessagingRunner> &runner)
{
    d.Env().mailSync = [&runner](const QString &, uint32_t) {
        if (runner)
            runner->Wake();
        return S_OK;
    };
}

// Reads the child's output until `line` came (or it ended).
bool WaitForLine(QProcess &process, const QString &line, QString *seen)
{
    return zvtest::WaitFor([&] {
        process.waitForReadyRead(50);
        *seen += QString::fromUtf8(process.readAllStandardOutput());
        return seen->contains(line) || process.state() == QProcess::NotRunning;
    }, 30000) && seen->contains(line);
}

}  // namespace

// Two runners sending the same Outbox would send texts twice. With `zvdevice
// messaging` working, the program's thread must do nothing even when woken (its
// transmissions are planned to fail, so any work of its would show); once the tool
// stops, the program's thread serves the next request.
TEST(Runner, OnlyOneRunnerWorksOnADevice)
{
    SendingDevice d;
    QProcess tool;
    zvtest::StartZvdevice(tool, d.Device(), {QStringLiteral("messaging")});
    QString seen;
    ASSERT_TRUE(WaitForLine(tool, QStringLiteral("zvdevice messaging: working on"), &seen)) << qPrintable(seen);

    FaultPlan faults{kMessagingFaultPoints};
    faults.Fail("Messaging.Transmit");
    std::unique_ptr<MessagingRunner> runner = MessagingRunner::Start(d.Device(), &faults);
    WakeOnSync(d, runner);
    EXPECT_FALSE(runner->HoldsLock());
    const QByteArray first = d.Submit({QStringLiteral("+15550123")}, QStringLiteral("by the tool"));
    ASSERT_EQ(d.Sync(), S_OK);
    ASSERT_TRUE(WaitUntilIn(d, first, ROLE_SENT_ITEMS));
    EXPECT_FALSE(runner->HoldsLock());

    // A second runner process is refused while one works.
    QProcess second;
    zvtest::StartZvdevice(second, d.Device(), {QStringLiteral("messaging"), QStringLiteral("--once")});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(second.readAllStandardError()).contains(QStringLiteral("another runner works")));

    tool.terminate();  // SIGTERM: the tool ends its runner and exits
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(tool.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(tool.readAllStandardOutput()).contains(QStringLiteral("stopped")));

    faults.Clear();
    const QByteArray later = d.Submit({QStringLiteral("+15550123")}, QStringLiteral("by the program"));
    ASSERT_EQ(d.Sync(), S_OK);
    ASSERT_TRUE(WaitUntilIn(d, later, ROLE_SENT_ITEMS));
    EXPECT_TRUE(runner->HoldsLock());

    // Now the tool is the one that waits, and says so.
    QProcess waiting;
    zvtest::StartZvdevice(waiting, d.Device(), {QStringLiteral("messaging")});
    seen.clear();
    EXPECT_TRUE(WaitForLine(waiting, QStringLiteral("another runner works on"), &seen)) << qPrintable(seen);
    waiting.terminate();
    ASSERT_TRUE(waiting.waitForFinished(30000));
    EXPECT_EQ(waiting.exitCode(), 0);
}

// Another process (the program while zvdevice runs the service, or a second program)
// asks for a synchronisation only through the store: that must wake the runner.
TEST(Runner, SyncFromAnotherProcessWakesTheRunner)
{
    SendingDevice d;
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    // Forked before any runner or advise thread exists in this process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(go[1]);
        char byte = 0;
        if (::read(go[0], &byte, 1) != 1)
            ::_exit(3);
        MapiEnvironment env;
        env.device = d.Device();
        ::_exit(MailSyncMessages(env, QStringLiteral("SMS"), 9) == S_OK ? 0 : 2);
    }
    ::close(go[0]);
    // Once this one is sent, the runner's pass at start is over and it sleeps.
    const QByteArray marker = d.Submit({QStringLiteral("+15550123")}, QStringLiteral("pending at start"));
    std::unique_ptr<MessagingRunner> runner = MessagingRunner::Start(d.Device());
    ASSERT_TRUE(runner->HoldsLock());
    ASSERT_TRUE(WaitUntilIn(d, marker, ROLE_SENT_ITEMS));
    // Submitted here without a wake: only the other process's request can start it.
    const QByteArray id = d.Submit({QStringLiteral("+15550123")}, QStringLiteral("woken from outside"));
    ASSERT_EQ(::write(go[1], "x", 1), 1);
    ::close(go[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(WaitUntilIn(d, id, ROLE_SENT_ITEMS));
}

// A text submitted while no runner ran (the program was closed mid-send, or the tool
// was stopped) is sent as soon as a runner starts, without a new request.
TEST(Runner, StartingRunnerSendsWhatIsPending)
{
    SendingDevice d;
    const QByteArray id = d.Submit({QStringLiteral("+15550123")}, QStringLiteral("asked for earlier"));
    ASSERT_EQ(d.Sync(), S_OK);
    ASSERT_EQ(d.RoleOf(id), ROLE_DRAFTS);
    std::unique_ptr<MessagingRunner> runner = MessagingRunner::Start(d.Device());
    EXPECT_TRUE(WaitUntilIn(d, id, ROLE_SENT_ITEMS));
}

// A runner that could not take the lock at start (here: planned to fail once) must
// not give up: the next wake takes it and sends.
TEST(Runner, LockIsTriedAgainWhenWoken)
{
    zvtest::RecordingSink sink;
    SendingDevice d;
    FaultPlan faults{kMessagingFaultPoints};
    faults.Fail("Messaging.Lock", E_FAIL, 2);  // Start's try and the first pass's
    std::unique_ptr<MessagingRunner> runner = MessagingRunner::Start(d.Device(), &faults);
    WakeOnSync(d, runner);
    EXPECT_FALSE(runner->HoldsLock());
    uint32_t connection = 0;
    ASSERT_EQ(d.Store()->Advise({}, fnevObjectMoved, &sink, &connection), S_OK);
    const QByteArray id = d.Submit({QStringLiteral("+15550123")}, QStringLiteral("second try"));
    ASSERT_EQ(d.Sync(), S_OK);
    const QByteArray sent = d.FolderEntry(ROLE_SENT_ITEMS);
    sink.WaitFor([&](const std::vector<Notification> &r) { return !r.empty() && r.back().parentId == sent; });
    EXPECT_EQ(d.RoleOf(id), ROLE_SENT_ITEMS);
    EXPECT_TRUE(runner->HoldsLock());
    d.Store()->Unadvise(connection);
}

// The lock is the device's own file, private to the user, and it excludes a second
// holder even in the same process; letting it go lets the next one in.
TEST(Runner, LockFileIsPrivateAndExclusive)
{
    SendingDevice d;
    MessagingLock first;
    ASSERT_EQ(first.TryAcquire(d.Device()), MessagingLock::State::Acquired);
    EXPECT_EQ(MessagingLock::Path(d.Device()), d.Device().FilePath(QStringLiteral("messaging.lock")));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(MessagingLock::Path(d.Device())).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    MessagingLock second;
    EXPECT_EQ(second.TryAcquire(d.Device()), MessagingLock::State::HeldElsewhere);
    EXPECT_FALSE(second.Held());
    first.Release();
    EXPECT_EQ(second.TryAcquire(d.Device()), MessagingLock::State::Acquired);
}
