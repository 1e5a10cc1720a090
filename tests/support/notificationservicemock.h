#pragma once
// The freedesktop notification service played by python3-dbusmock's
// "notification_daemon" template on a private bus. The mock records every call it gets
// and emits signals on request through its org.freedesktop.DBus.Mock interface; it
// numbers notifications 1, 2, 3 ... in the order Notify arrives.
#include "dbusmockservice.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace zvtest {

class NotificationServiceMock : public DbusMockService {
public:
    NotificationServiceMock();

    /// Starts the mock on the bus at `address` and waits until it owns the service name
    /// (seen through `bus`). `capabilities` (blank-separated) replaces the template's
    /// list when not empty. False, with the reason in Problem(), when it did not come up.
    bool Start(const QString &address, const QDBusConnection &bus, const QString &capabilities = {});
    /// The command line that starts the mock on the bus of the environment.
    static QString Command();

    /// The arguments of every call of `method` so far, oldest first, with D-Bus containers
    /// turned into QVariantList (arrays, structures) and QVariantMap (dictionaries).
    QList<QVariantList> Calls(const QString &method) const;
    /// Emits the notification interface's signal `name` (`signature`, `arguments`) from the
    /// service. False when the mock refused.
    bool Emit(const QString &name, const QString &signature, const QVariantList &arguments) const;
};

}  // namespace zvtest
