/*
 * Runs weston's headless backend as a child process for tests. Start takes the client environment
 * from Environment() and strips WAYLAND_DISPLAY from it for weston itself. It then starts weston
 * on a socket named after this process id inside the temporary runtime folder, and probes that
 * socket until it accepts a connection. Environment() gives clients the same folder and socket
 * name, so it is only useful after Start. Missing() lets a test skip before trying.
 */
#include "privatewaylandcompositor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace zvtest {
namespace {

// How long the compositor may take to listen (a hang guard, not a proof).
constexpr int kStartAttempts = 200;
// With 200 attempts the wait is at most 200 × 100 ms = 20 s.
constexpr int kAttemptWaitMs = 100;

// True when something listens on the local socket at `path`.
bool Listens(const QByteArray &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path needs room for the terminating zero, which the zeroed address still holds after the
    // copy.
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A successful connect proves there is a listener; the descriptor is closed at once, since
    // only the answer matters.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

bool QtWaylandInstalled()
{
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    // Looks for the Wayland platform plugin in the platforms folder of the Qt in use.
    return !platforms.entryList({QStringLiteral("libqwayland*.so")}, QDir::Files).isEmpty();
}

}  // namespace

PrivateWaylandCompositor::~PrivateWaylandCompositor()
{
    if (m_weston.state() == QProcess::NotRunning)
        return;
    m_weston.terminate();
    // Waits up to 10 s after SIGTERM, then kills it and waits as long again.
    if (!m_weston.waitForFinished(10000)) {
        m_weston.kill();
        m_weston.waitForFinished(10000);
    }
}

QString PrivateWaylandCompositor::Missing()
{
    // weston is checked first, so its message wins when both are missing.
    if (QStandardPaths::findExecutable(QStringLiteral("weston")).isEmpty())
        return QStringLiteral("weston is not installed (the headless Wayland compositor)");
    if (!QtWaylandInstalled())
        return QStringLiteral("Qt's Wayland platform (qt6-wayland) is not installed");
    return {};
}

QProcessEnvironment PrivateWaylandCompositor::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ZORVANE_DEVICE"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
    // Clients find the socket at XDG_RUNTIME_DIR/WAYLAND_DISPLAY, the same path Start probes.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socketName);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    return env;
}

QString PrivateWaylandCompositor::Log()
{
    // readAll consumes what it returns, so each call yields only output that came since the
    // previous one. With merged channels this includes weston's stderr.
    return QString::fromLocal8Bit(m_weston.readAll());
}

bool PrivateWaylandCompositor::Start()
{
    // Refuses a second start while weston still runs, and refuses a runtime folder that could not
    // be made.
    if (!m_runtime.isValid() || m_weston.state() != QProcess::NotRunning)
        return false;
    // Process 4242, for example, gives "zvtest-wayland-4242". Environment() below supplies
    // XDG_RUNTIME_DIR, the folder in which weston creates this socket.
    m_socketName = QStringLiteral("zvtest-wayland-%1").arg(::getpid());
    QProcessEnvironment env = Environment();
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));  // not a client of another compositor
    m_weston.setProcessEnvironment(env);
    m_weston.setProcessChannelMode(QProcess::MergedChannels);
    m_weston.start(QStringLiteral("weston"),
                   {QStringLiteral("--backend=headless-backend.so"), QStringLiteral("--socket=") + m_socketName,
                    QStringLiteral("--idle-time=0"), QStringLiteral("--no-config")});
    if (!m_weston.waitForStarted(10000))
        return false;
    const QString socketPath = m_runtime.path() + QLatin1Char('/') + m_socketName;
    // The loop also ends when weston exits, so a crash fails at once instead of after 20 s.
    for (int attempt = 0; attempt < kStartAttempts && m_weston.state() == QProcess::Running; ++attempt) {
        if (Listens(QFile::encodeName(socketPath)))
            return true;
        m_weston.waitForFinished(kAttemptWaitMs);  // returns early only when it ended
    }
    return false;
}

}  // namespace zvtest
