#pragma once
// A D-Bus service played by python3-dbusmock on a test's private bus: starting the mock
// with a template and waiting until it owns the service name, stopping it, and calling
// the controls the mock offers on org.freedesktop.DBus.Mock. The notification service
// and ModemManager mocks build on it.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QVariantList>

namespace zvtest {

class DbusMockService {
public:
    /// The service `name` whose mock controls are on the object `path`.
    DbusMockService(QString name, QString path);
    /// Stops the mock.
    ~DbusMockService() { Stop(); }
    DbusMockService(const DbusMockService &) = delete;
    DbusMockService &operator=(const DbusMockService &) = delete;

    /// A Python 3 that can import dbusmock; empty when none can.
    static QString Python();
    /// Starts the mock with `templateName` (and `parameters`, a JSON object, when not
    /// empty) on the bus at `address`, which stands for both the session and the system
    /// bus, and waits until it owns the service name (seen through `bus`). False, with the
    /// reason in Problem(), when it did not come up.
    bool Start(const QString &address, const QDBusConnection &bus, const QString &templateName,
               const QString &parameters = {});
    /// Ends the mock process and waits until the service name is free again.
    void Stop();
    /// Talks through `bus` to a mock that the bus started on demand (Start not used).
    void UseBus(const QDBusConnection &bus) { m_bus = bus; }
    /// Why Start failed.
    QString Problem() const { return m_problem; }

protected:
    /// Calls the mock control `method` with `arguments` and answers the reply: an error
    /// reply when the mock refused or did not answer within two minutes (a hang guard).
    QDBusMessage Control(const QString &method, const QVariantList &arguments) const;

private:
    bool ServiceOwned() const;

    QString m_name;                      // the service name the mock owns
    QString m_path;                      // the object with the mock controls
    QDBusConnection m_bus{QString()};  // the test's connection to the mock's bus
    QProcess m_process;                  // python3 -m dbusmock
    QString m_problem;                   // why Start failed
};

}  // namespace zvtest
