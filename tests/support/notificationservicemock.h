#pragma once
// The freedesktop notification service played by python3-dbusmock's
// "notification_daemon" template on a private bus. The mock records every call it gets
// and emits signals on request through its org.freedesktop.DBus.Mock interface; it
// numbers notifications 1, 2, 3 ... in the order Notify arrives.
#include <QDBusConnection>
#include <QList>
#include <QProcess>
#include <QString>
#include <QVariant>

namespace zvtest {

class NotificationServiceMock {
public:
    NotificationServiceMock() = default;
    /// Stops the mock.
    ~NotificationServiceMock() { Stop(); }
    NotificationServiceMock(const NotificationServiceMock &) = delete;
    NotificationServiceMock &operator=(const NotificationServiceMock &) = delete;

    /// A Python 3 that can import dbusmock; empty when none can.
    static QString Python();
    /// Starts the mock on the bus at `address` and waits until it owns the service name
    /// (seen through `bus`). `capabilities` (blank-separated) replaces the template's
    /// list when not empty. False, with the reason in Problem(), when it did not come up.
    bool Start(const QString &address, const QDBusConnection &bus, const QString &capabilities = {});
    /// Ends the mock process and waits until the service name is free again.
    void Stop();
    /// Talks through `bus` to a mock that the bus started on demand (Start not used).
    void UseBus(const QDBusConnection &bus) { m_bus = bus; }
    /// The command line that starts the mock on the bus of the environment.
    static QString Command();
    /// Why Start failed.
    QString Problem() const { return m_problem; }

    /// The arguments of every call of `method` so far, oldest first, with D-Bus containers
    /// turned into QVariantList (arrays, structures) and QVariantMap (dictionaries).
    QList<QVariantList> Calls(const QString &method) const;
    /// Emits the notification interface's signal `name` (`signature`, `arguments`) from the
    /// service. False when the mock refused.
    bool Emit(const QString &name, const QString &signature, const QVariantList &arguments) const;

private:
    QDBusConnection m_bus{QString()};  // the test's connection to the mock's bus
    QProcess m_process;                  // python3 -m dbusmock
    QString m_problem;                   // why Start failed
};

}  // namespace zvtest
