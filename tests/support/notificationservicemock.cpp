#include "notificationservicemock.h"

#include "waitfor.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

namespace zvtest {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kMockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
constexpr int kStartTimeoutMs = 20000;  // a hang guard: Python starts in well under this

bool CanImportDbusmock(const QString &python)
{
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import dbusmock")});
    return probe.waitForFinished(kStartTimeoutMs) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

bool ServiceOwned(const QDBusConnection &bus)
{
    return bus.interface() && bus.interface()->isServiceRegistered(kService).value();
}

// A received value with its D-Bus containers opened up, so tests compare plain values.
QVariant Plain(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return Plain(value.value<QDBusVariant>().variant());
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return value;
    const QDBusArgument argument = value.value<QDBusArgument>();
    switch (argument.currentType()) {
    case QDBusArgument::ArrayType: {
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
            map.insert(key.toString(), Plain(argument.asVariant()));
            argument.endMapEntry();
        }
        argument.endMap();
        return map;
    }
    default:
        return Plain(argument.asVariant());
    }
}

}  // namespace

QString NotificationServiceMock::Python()
{
    static const QString found = [] {
        // The system's Python first: the Debian package installs dbusmock for it, while
        // a python3 earlier in PATH may be another installation without it.
        for (const QString &candidate :
             {QStringLiteral("/usr/bin/python3"), QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
            if (!candidate.isEmpty() && CanImportDbusmock(candidate))
                return candidate;
        }
        return QString();
    }();
    return found;
}

QString NotificationServiceMock::Command() { return Python() + QStringLiteral(" -m dbusmock --template notification_daemon"); }

bool NotificationServiceMock::Start(const QString &address, const QDBusConnection &bus, const QString &capabilities)
{
    m_bus = bus;
    const QString python = Python();
    if (python.isEmpty()) {
        m_problem = QStringLiteral("python3-dbusmock is not installed");
        return false;
    }
    QStringList arguments{QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                          QStringLiteral("notification_daemon")};
    if (!capabilities.isEmpty()) {
        const QJsonObject parameters{{QStringLiteral("capabilities"), capabilities}};
        arguments << QStringLiteral("--parameters")
                  << QString::fromUtf8(QJsonDocument(parameters).toJson(QJsonDocument::Compact));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    m_process.setProcessEnvironment(environment);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(python, arguments);
    WaitFor([&] { return ServiceOwned(m_bus) || m_process.state() == QProcess::NotRunning; }, kStartTimeoutMs);
    if (ServiceOwned(m_bus))
        return true;
    m_problem = QStringLiteral("the mock did not come up: ") + QString::fromUtf8(m_process.readAllStandardError());
    Stop();
    return false;
}

void NotificationServiceMock::Stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(5000);
    WaitFor([&] { return !ServiceOwned(m_bus); }, kStartTimeoutMs);
}

QList<QVariantList> NotificationServiceMock::Calls(const QString &method) const
{
    QDBusMessage request = QDBusMessage::createMethodCall(kService, kPath, kMockInterface,
                                                          QStringLiteral("GetMethodCalls"));
    request << method;
    const QDBusMessage reply = m_bus.call(request);
    QList<QVariantList> calls;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return calls;
    // a(tav): (time, arguments) per call
    for (const QVariant &call : Plain(reply.arguments().constFirst()).toList()) {
        const QVariantList fields = call.toList();
        if (fields.size() == 2)
            calls.append(fields.at(1).toList());
    }
    return calls;
}

bool NotificationServiceMock::Emit(const QString &name, const QString &signature, const QVariantList &arguments) const
{
    QDBusMessage request = QDBusMessage::createMethodCall(kService, kPath, kMockInterface, QStringLiteral("EmitSignal"));
    request << kService << name << signature << arguments;
    return m_bus.call(request).type() == QDBusMessage::ReplyMessage;
}

}  // namespace zvtest
