/*
 * Specializes DbusMockService for the desktop notification service. Start hands an optional
 * capabilities string to the notification_daemon template as JSON parameters. Calls reads back the
 * recorded calls of one method, and Emit makes the mock send a signal. Replies arrive wrapped in
 * D-Bus containers, which Plain turns recursively into QVariant lists, maps and byte arrays.
 */
#include "notificationservicemock.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QJsonDocument>
#include <QJsonObject>

namespace zvtest {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// A received value with its D-Bus containers opened up, so tests compare plain values.
QVariant Plain(const QVariant &value)
{
    // A variant can wrap another variant, so unwrapping recurses until a plain value or a
    // container remains.
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return Plain(value.value<QDBusVariant>().variant());
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return value;
    const QDBusArgument argument = value.value<QDBusArgument>();
    switch (argument.currentType()) {
    case QDBusArgument::ArrayType: {
        // A byte array is read whole as a QByteArray, not as a list of numbers.
        if (argument.currentSignature() == QLatin1String("ay")) {
            QByteArray bytes;
            argument >> bytes;
            return bytes;
        }
        QVariantList list;
        argument.beginArray();
        while (!argument.atEnd())
            list.append(Plain(argument.asVariant()));
        argument.endArray();
        return list;
    }
    case QDBusArgument::StructureType: {
        QVariantList fields;
        argument.beginStructure();
        while (!argument.atEnd())
            fields.append(Plain(argument.asVariant()));
        argument.endStructure();
        return fields;
    }
    case QDBusArgument::MapType: {
        QVariantMap map;
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            const QVariant key = Plain(argument.asVariant());
            // Keys become strings to fit QVariantMap; two keys with the same text keep only the
            // later value.
            map.insert(key.toString(), Plain(argument.asVariant()));
            argument.endMapEntry();
        }
        argument.endMap();
        return map;
    }
    default:
        // Any other type is a basic value or a variant, which is read and opened up again.
        return Plain(argument.asVariant());
    }
}

}  // namespace

NotificationServiceMock::NotificationServiceMock() : DbusMockService(kService, kPath) {}

QString NotificationServiceMock::Command()
{
    // A command line for a bus that starts the mock on demand, used with UseBus in place of Start.
    return Python() + QStringLiteral(" -m dbusmock --template notification_daemon");
}

bool NotificationServiceMock::Start(const QString &address, const QDBusConnection &bus, const QString &capabilities)
{
    QString parameters;
    if (!capabilities.isEmpty()) {
        // For example, capabilities "body actions" gives the parameters {"capabilities":"body
        // actions"}.
        const QJsonObject object{{QStringLiteral("capabilities"), capabilities}};
        parameters = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    }
    return DbusMockService::Start(address, bus, QStringLiteral("notification_daemon"), parameters);
}

QList<QVariantList> NotificationServiceMock::Calls(const QString &method) const
{
    const QDBusMessage reply = Control(QStringLiteral("GetMethodCalls"), {method});
    QList<QVariantList> calls;
    // An error reply, or a reply without arguments, gives an empty list rather than a failure.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return calls;
    // a(tav): (time, arguments) per call
    for (const QVariant &call : Plain(reply.arguments().constFirst()).toList()) {
        const QVariantList fields = call.toList();
        // Entries that are not a time and arguments pair are skipped; of the others only the
        // arguments are kept.
        if (fields.size() == 2)
            calls.append(fields.at(1).toList());
    }
    return calls;
}

bool NotificationServiceMock::Emit(const QString &name, const QString &signature, const QVariantList &arguments) const
{
    // The service name is passed as the signal's interface; any reply other than a method return
    // gives false.
    return Control(QStringLiteral("EmitSignal"), {kService, name, signature, arguments}).type() ==
           QDBusMessage::ReplyMessage;
}

}  // namespace zvtest
