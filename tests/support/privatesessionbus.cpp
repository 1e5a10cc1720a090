/*
 * Runs a private dbus-daemon for tests. The constructor writes a bus configuration and one service
 * file per activatable name into a temporary folder, starts the daemon with that configuration,
 * reads the address it prints and opens the first connection. Any step that fails leaves its
 * reason in m_problem and stops there. Connect records every connection name, so the destructor
 * can drop them all before it stops the daemon. Connection() hands out the first of them.
 */
#include "privatesessionbus.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace zvtest {
namespace {

constexpr int kBusStartTimeoutMs = 20000;  // a hang guard, not an expectation

// A session bus that listens in `folder`, lets every client talk to every other (as the
// desktop's session bus does) and starts services from `folder`/services only.
QByteArray BusConfiguration(const QString &folder)
{
    // The folder path goes into the XML twice: once as the listen directory and once as the parent
    // of the services folder. The second must match where the constructor writes service files.
    const QByteArray path = folder.toUtf8();
    return QByteArrayLiteral(
               "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig>\n"
               "  <type>session</type>\n"
               "  <listen>unix:dir=") +
           path + QByteArrayLiteral("</listen>\n  <servicedir>") + path +
           QByteArrayLiteral(
               "/services</servicedir>\n"
               "  <auth>EXTERNAL</auth>\n"
               "  <policy context=\"default\">\n"
               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
               "    <allow eavesdrop=\"true\"/>\n"
               "    <allow own=\"*\"/>\n"
               "  </policy>\n"
               "</busconfig>\n");
}

}  // namespace

QString PrivateSessionBus::DaemonProgram() { return QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")); }

PrivateSessionBus::PrivateSessionBus(const QMap<QString, QString> &activatable)
{
    const QString program = DaemonProgram();
    if (program.isEmpty()) {
        m_problem = QStringLiteral("dbus-daemon is not installed");
        return;
    }
    const QString configPath = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile config(configPath);
    if (!m_folder.isValid() || !config.open(QIODevice::WriteOnly) ||
        config.write(BusConfiguration(m_folder.path())) < 0) {
        m_problem = QStringLiteral("cannot write the bus configuration");
        return;
    }
    config.close();
    QDir(m_folder.path()).mkdir(QStringLiteral("services"));
    for (auto it = activatable.cbegin(); it != activatable.cend(); ++it) {
        // Each activatable entry becomes one file in the bus's only service directory. For
        // example, key "a.b" with value "cmd" gives "services/a.b.service" holding Name=a.b and
        // Exec=cmd.
        QFile service(m_folder.filePath(QStringLiteral("services/") + it.key() + QStringLiteral(".service")));
        if (!service.open(QIODevice::WriteOnly) ||
            service.write("[D-BUS Service]\nName=" + it.key().toUtf8() + "\nExec=" + it.value().toUtf8() + "\n") < 0) {
            m_problem = QStringLiteral("cannot write the service file of ") + it.key();
            return;
        }
    }
    m_daemon.setStandardErrorFile(QProcess::nullDevice());  // its notes on limits and such
    // --print-address=1 makes the daemon write its address as one line to descriptor 1, the stdout
    // QProcess reads. --nofork keeps the daemon as this child, so terminate() reaches it.
    m_daemon.start(program, {QStringLiteral("--config-file=") + configPath, QStringLiteral("--print-address=1"),
                             QStringLiteral("--nofork")});
    const QDeadlineTimer deadline(kBusStartTimeoutMs);
    // Polls in 100 ms slices until a whole line is there, the 20 s deadline passes or the daemon
    // exits. On exit or timeout readLine yields nothing, and the empty address is reported below.
    while (!m_daemon.canReadLine() && !deadline.hasExpired() && m_daemon.state() != QProcess::NotRunning)
        m_daemon.waitForReadyRead(100);
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty()) {
        m_problem = QStringLiteral("dbus-daemon printed no address");
        return;
    }
    // The first connection made becomes the one Connection() returns.
    if (!Connect(QStringLiteral("zvtest-private-bus")).isConnected())
        m_problem = QStringLiteral("cannot connect to ") + m_address;
}

PrivateSessionBus::~PrivateSessionBus()
{
    // The connections are dropped before the daemon is stopped.
    for (const QString &name : m_connections)
        QDBusConnection::disconnectFromBus(name);
    if (m_daemon.state() == QProcess::NotRunning)
        return;
    m_daemon.terminate();
    // Gives the daemon 5 s after SIGTERM, then kills it and waits again so that it is reaped.
    if (!m_daemon.waitForFinished(5000))
        m_daemon.kill();
    m_daemon.waitForFinished(5000);
}

QDBusConnection PrivateSessionBus::Connection() const
{
    // With no connection made (the constructor stopped before Connect), a connection under a name
    // never opened is returned, and it is not connected.
    return m_connections.isEmpty() ? QDBusConnection(QStringLiteral("zvtest-no-bus"))
                                   : QDBusConnection(m_connections.constFirst());
}

QDBusConnection PrivateSessionBus::Connect(const QString &name)
{
    // Connection names are process-wide in QtDBus: the address keeps two buses apart.
    const QString unique = name + QLatin1Char('@') + m_address;
    // The name is recorded before connecting, so the destructor disconnects it even when
    // connecting failed.
    m_connections.append(unique);
    return QDBusConnection::connectToBus(m_address, unique);
}

}  // namespace zvtest
