#pragma once
// A session bus of the test's own: a dbus-daemon child process listening on a socket in
// a temporary folder, with none of the machine's service files, so a test sees exactly
// the services it starts (or lets the bus start) and nothing of the desktop it runs on.
#include <QDBusConnection>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace zvtest {

class PrivateSessionBus {
public:
    /// Starts the daemon and connects to it; see Problem() when that failed. The bus
    /// starts each service of `activatable` (name -> command line) on its first call.
    explicit PrivateSessionBus(const QMap<QString, QString> &activatable = {});
    /// Disconnects every connection made here and stops the daemon.
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus &) = delete;
    PrivateSessionBus &operator=(const PrivateSessionBus &) = delete;

    /// Where dbus-daemon is installed; empty when it is not.
    static QString DaemonProgram();
    /// Why the bus is not there; empty when it runs and the connection is up.
    QString Problem() const { return m_problem; }
    /// The bus address, for child processes (DBUS_SESSION_BUS_ADDRESS).
    QString Address() const { return m_address; }
    /// The test's connection to the bus.
    QDBusConnection Connection() const;
    /// Another client of the same bus, under its own unique name.
    QDBusConnection Connect(const QString &name);

private:
    QTemporaryDir m_folder;       // the socket and the configuration
    QProcess m_daemon;            // dbus-daemon --nofork
    QString m_address;            // as the daemon printed it
    QString m_problem;            // why it did not start
    QStringList m_connections;    // names of the connections made here
};

}  // namespace zvtest
