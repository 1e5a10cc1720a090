#include "platform/instance/handoverclient.h"
#include "platform/instance/handoverserver.h"
#include "platform/instance/instancemarker.h"
#include "platform/instance/terminationsignal.h"

#include "platform/core/runtimefolder.h"
#include "tempdevice.h"
#include "waitfor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

using zv::MarkerState;

// The first creator owns the marker, a second learns "already exists", and the marker is
// free again once its owner closes it; other devices never see each other's marker.
TEST(InstanceMarker, FirstOwnsSecondSeesExisting)
{
    zvtest::TempDevice device;
    zvtest::TempDevice other;
    zv::InstanceMarker first, second, elsewhere;
    EXPECT_EQ(first.Create(device.Device(), "ZorvexClass"), MarkerState::Created);
    EXPECT_EQ(second.Create(device.Device(), "ZorvexClass"), MarkerState::AlreadyExists);
    EXPECT_EQ(elsewhere.Create(other.Device(), "ZorvexClass"), MarkerState::Created);
    first.Close();
    second.Close();
    zv::InstanceMarker third;
    EXPECT_EQ(third.Create(device.Device(), "ZorvexClass"), MarkerState::Created);

    zv::FaultPlan faults{zv::kInstanceFaultPoints};
    faults.Fail("Instance.CreateMarker");
    zv::InstanceMarker failing;
    EXPECT_EQ(failing.Create(other.Device(), "X", &faults), MarkerState::Failed);
}

// A second launch's message is handled before its send returns (synchronous hand-over),
// and with nobody listening both attempts fail quickly.
TEST(HandOver, SendWaitsForHandler)
{
    zvtest::TempDevice device;
    zv::HandOverClient lonely;
    EXPECT_FALSE(lonely.Find(device.Device(), "ZorvexClass", {0, 250}));
    EXPECT_FALSE(lonely.Send(1044));

    zv::HandOverServer server;
    std::atomic<int> handled{0};
    ASSERT_TRUE(server.Listen(device.Device(), "ZorvexClass", [&](int message) {
        handled = message;
        return message + 1;
    }));
    zv::HandOverServer rival;
    EXPECT_FALSE(rival.Listen(device.Device(), "ZorvexClass", {}));

    std::atomic<bool> done{false};
    bool found = false, sent = false;
    int answer = 0, seenWhenAnswered = 0;
    std::thread client([&] {
        zv::HandOverClient c;
        found = c.Find(device.Device(), "ZorvexClass", {0, 250});
        sent = found && c.Send(1034, &answer, 5000);
        seenWhenAnswered = handled;
        done = true;
    });
    zvtest::WaitFor([&] { return done.load(); });
    client.join();
    EXPECT_TRUE(found);
    EXPECT_TRUE(sent);
    EXPECT_EQ(answer, 1035);
    EXPECT_EQ(seenWhenAnswered, 1034);
}

// The launcher's activation token travels ahead of the request and is handed to the
// handler of that request only; a token longer than the limit is never sent, and a
// frame announcing one ends the connection unanswered.
TEST(HandOver, ActivationTokenGoesWithItsRequestOnly)
{
    zvtest::TempDevice device;
    zv::HandOverServer server;
    QList<QByteArray> tokens;  // what each handled message found
    ASSERT_TRUE(server.Listen(device.Device(), "ZorvexClass", [&](int) {
        tokens.append(server.TakeActivationToken());
        return 1;
    }));
    const QByteArray tooLong(zv::HandOverServer::kMaxActivationToken + 1, 'x');
    std::atomic<bool> done{false};
    bool tokenTaken = false, longRefused = false, rawAnswered = true;
    std::thread client([&] {
        zv::HandOverClient c;
        if (c.Find(device.Device(), "ZorvexClass", {0})) {
            tokenTaken = c.SendActivationToken("launcher-token_1");
            c.Send(1044);
            c.Send(1044);  // no token of its own: the first one is not used again
            longRefused = !c.SendActivationToken(tooLong);
        }
        QLocalSocket raw;  // a frame that claims a token beyond the limit
        raw.connectToServer(zv::HandOverServer::ServerName(device.Device(), "ZorvexClass"));
        if (raw.waitForConnected(5000)) {
            char frame[8];
            qToLittleEndian<qint32>(zv::HandOverServer::kActivationTokenMessage, frame);
            qToLittleEndian<qint32>(zv::HandOverServer::kMaxActivationToken + 1, frame + 4);
            raw.write(frame, 8);
            raw.waitForBytesWritten(5000);
            while (raw.state() == QLocalSocket::ConnectedState && raw.bytesAvailable() < 4 && raw.waitForReadyRead(5000)) {
            }
            rawAnswered = raw.bytesAvailable() >= 4;
        }
        done = true;
    });
    zvtest::WaitFor([&] { return done.load(); }, 30000);
    client.join();
    EXPECT_TRUE(tokenTaken);
    EXPECT_EQ(tokens, (QList<QByteArray>{"launcher-token_1", QByteArray()}));
    EXPECT_TRUE(longRefused);
    EXPECT_FALSE(rawAnswered);
    EXPECT_TRUE(server.TakeActivationToken().isEmpty());
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

int PathMode(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// The lock and the socket live where only this user can reach: another local user must
// not be able to bind the hand-over name first or prepare the folder it lives in.
TEST(RuntimeFolder, OnlyAPrivateFolderOfOurOwnIsUsed)
{
    QTemporaryDir temp;
    const QString base = temp.path();
    const QString fallback = base + QStringLiteral("/zorvane-text-%1").arg(::getuid());
    const QString xdg = base + QStringLiteral("/xdg");
    const struct {
        const char *name;
        QByteArray xdgValue;     // null: unset
        int xdgMode;             // mode of the xdg folder made before (0: none)
        int fallbackMode;        // mode of the fallback folder made before (0: none)
        bool fallbackIsLink;     // the fallback name is a link to a folder of ours
        QString expected;        // "" when refused
    } cases[] = {
        {"private XDG_RUNTIME_DIR", xdg.toLocal8Bit(), 0700, 0, false, xdg},
        {"XDG_RUNTIME_DIR open to others", xdg.toLocal8Bit(), 0755, 0, false, fallback},
        {"relative XDG_RUNTIME_DIR", QByteArray("run"), 0, 0, false, fallback},
        {"no XDG_RUNTIME_DIR: folder made", QByteArray(), 0, 0, false, fallback},
        {"fallback already private", QByteArray(), 0, 0700, false, fallback},
        {"fallback open to others", QByteArray(), 0, 0777, false, QString()},
        {"fallback is a link", QByteArray(), 0, 0, true, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(xdg).removeRecursively();
        QFile::remove(fallback);
        QDir(fallback).removeRecursively();
        if (c.xdgMode) {
            ASSERT_TRUE(QDir().mkpath(xdg));
            ::chmod(QFile::encodeName(xdg).constData(), mode_t(c.xdgMode));
        }
        if (c.fallbackMode) {
            ASSERT_TRUE(QDir().mkpath(fallback));
            ::chmod(QFile::encodeName(fallback).constData(), mode_t(c.fallbackMode));
        }
        if (c.fallbackIsLink) {
            ASSERT_TRUE(QDir().mkpath(base + QStringLiteral("/elsewhere")));
            ::chmod(QFile::encodeName(base + QStringLiteral("/elsewhere")).constData(), 0700);
            ASSERT_TRUE(QFile::link(base + QStringLiteral("/elsewhere"), fallback));
        }
        ScopedEnv runtime("XDG_RUNTIME_DIR", c.xdgValue);
        ScopedEnv tmp("TMPDIR", base.toLocal8Bit());
        QString problem;
        EXPECT_EQ(zv::PrivateRuntimeFolder(&problem), c.expected);
        if (c.expected.isEmpty())
            EXPECT_FALSE(problem.isEmpty());
        else
            EXPECT_EQ(PathMode(c.expected), 0700);
    }
}

// The channel's files are in the private folder while the copy runs and gone once it
// has closed them, so nothing stale or guessable is left in a shared folder.
TEST(HandOver, FilesArePrivateAndRemovedOnClose)
{
    QTemporaryDir runtimeDir;
    ScopedEnv runtime("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
    zvtest::TempDevice device;
    const QString socketPath = zv::HandOverServer::ServerName(device.Device(), "ZorvexClass");
    const QString lockPath = zv::InstanceMarker::LockPath(device.Device(), "ZorvexClass");
    EXPECT_EQ(QFileInfo(socketPath).absolutePath(), QDir(runtimeDir.path()).absolutePath());
    EXPECT_EQ(QFileInfo(lockPath).absolutePath(), QDir(runtimeDir.path()).absolutePath());
    {
        zv::InstanceMarker marker;
        zv::HandOverServer server;
        ASSERT_EQ(marker.Create(device.Device(), "ZorvexClass"), MarkerState::Created);
        ASSERT_TRUE(server.Listen(device.Device(), "ZorvexClass", [](int) { return 1; }));
        EXPECT_TRUE(QFileInfo::exists(socketPath));
        EXPECT_EQ(PathMode(lockPath), 0600);
        zv::InstanceMarker second;  // a second launch sees it and lets go without removing it
        EXPECT_EQ(second.Create(device.Device(), "ZorvexClass"), MarkerState::AlreadyExists);
        second.Close();
        EXPECT_TRUE(QFileInfo::exists(lockPath));
    }
    EXPECT_FALSE(QFileInfo::exists(socketPath));
    EXPECT_FALSE(QFileInfo::exists(lockPath));
}

// A process of another user is never handled or answered (its peer id is checked on
// every connection); here the running copy is told to accept only some other user.
TEST(HandOver, OtherUsersAreRefused)
{
    zvtest::TempDevice device;
    zv::HandOverServer server;
    std::atomic<int> handled{0};
    ASSERT_TRUE(server.Listen(device.Device(), "ZorvexClass", [&](int message) {
        handled = message;
        return 1;
    }));
    server.AcceptOnlyUser(::getuid() + 1);
    std::atomic<bool> done{false};
    bool sent = true;
    std::thread client([&] {
        zv::HandOverClient c;
        sent = c.Find(device.Device(), "ZorvexClass", {0}) && c.Send(1034, nullptr, 5000);
        done = true;
    });
    zvtest::WaitFor([&] { return done.load(); });
    client.join();
    EXPECT_FALSE(sent);
    EXPECT_EQ(handled, 0);
}

// SIGTERM must end the program through its normal shutdown (which removes the socket
// and lock), so the signal only reaches the event loop; the default action (death)
// comes back when the watcher goes.
TEST(TerminationSignal, ArrivesThroughTheEventLoop)
{
    int received = 0;
    {
        zv::TerminationSignal watch;
        ASSERT_TRUE(watch.IsInstalled());
        zv::TerminationSignal second;  // only one owner of the handlers
        EXPECT_FALSE(second.IsInstalled());
        QObject::connect(&watch, &zv::TerminationSignal::received, [&](int number) { received = number; });
        ::raise(SIGTERM);
        zvtest::WaitFor([&] { return received != 0; });
    }
    EXPECT_EQ(received, SIGTERM);
    struct sigaction now {};
    ::sigaction(SIGTERM, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
}

}  // namespace
