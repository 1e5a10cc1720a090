#include "modemmanagermock.h"

#include "notificationservicemock.h"
#include "waitfor.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace zvtest {
namespace {

const QString kService = QStringLiteral("org.freedesktop.ModemManager1");
const QString kPath = QStringLiteral("/org/freedesktop/ModemManager1");
const QString kMockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
constexpr int kStartTimeoutMs = 20000;  // a hang guard: Python starts in well under this

bool ServiceOwned(const QDBusConnection &bus)
{
    return bus.interface() && bus.interface()->isServiceRegistered(kService).value();
}

}  // namespace

bool ModemManagerMock::Start(const QString &address, const QDBusConnection &bus, bool withModem)
{
    m_bus = bus;
    const QString python = NotificationServiceMock::Python();
    if (python.isEmpty()) {
        m_problem = QStringLiteral("python3-dbusmock is not installed");
        return false;
    }
    // The template asks for the system bus: both addresses name the private one.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
    environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), address);
    m_process.setProcessEnvironment(environment);
    m_process.setStandardOutputFile(QProcess::nullDevice());  // its call log
    QStringList arguments{QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                          QStringLiteral(MODEM_MOCK_TEMPLATE)};
    if (!withModem)
        arguments << QStringLiteral("--parameters") << QStringLiteral("{\"no_modem\": true}");
    m_process.start(python, arguments);
    WaitFor([&] { return ServiceOwned(m_bus) || m_process.state() == QProcess::NotRunning; }, kStartTimeoutMs);
    if (ServiceOwned(m_bus))
        return true;
    m_problem = QStringLiteral("the mock did not come up: ") + QString::fromUtf8(m_process.readAllStandardError());
    Stop();
    return false;
}

void ModemManagerMock::Stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished(5000);
    WaitFor([&] { return !ServiceOwned(m_bus); }, kStartTimeoutMs);
}

QDBusMessage ModemManagerMock::Control(const QString &method, const QVariantList &arguments) const
{
    QDBusMessage request = QDBusMessage::createMethodCall(kService, kPath, kMockInterface, method);
    request.setArguments(arguments);
    return m_bus.call(request, QDBus::Block, 120000);
}

QStringList ModemManagerMock::Receive(const QVariantMap &properties, bool announce, uint count) const
{
    return Arrive(QStringLiteral("Receive"), properties, announce, count);
}

QStringList ModemManagerMock::ReceiveRaw(const QVariantMap &properties, bool announce, uint count) const
{
    return Arrive(QStringLiteral("ReceiveRaw"), properties, announce, count);
}

QStringList ModemManagerMock::Arrive(const QString &method, const QVariantMap &properties, bool announce,
                                     uint count) const
{
    const QDBusMessage reply = Control(method, {properties, announce, count});
    QStringList paths;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return paths;
    QList<QDBusObjectPath> list;
    reply.arguments().constFirst().value<QDBusArgument>() >> list;
    for (const QDBusObjectPath &p : list)
        paths.append(p.path());
    return paths;
}

bool ModemManagerMock::SetSmsProperties(const QString &path, const QVariantMap &properties) const
{
    return Control(QStringLiteral("SetSmsProperties"), {QVariant::fromValue(QDBusObjectPath(path)), properties})
               .type() == QDBusMessage::ReplyMessage;
}

bool ModemManagerMock::RemoveModem() const
{
    return Control(QStringLiteral("RemoveModem"), {}).type() == QDBusMessage::ReplyMessage;
}

bool ModemManagerMock::AddModem() const
{
    return Control(QStringLiteral("AddModem"), {QStringLiteral("350000000000001"), QStringLiteral("+15550100")}).type() ==
           QDBusMessage::ReplyMessage;
}

bool ModemManagerMock::RefuseSend(const QString &error) const
{
    return Control(QStringLiteral("RefuseSend"), {error}).type() == QDBusMessage::ReplyMessage;
}

bool ModemManagerMock::RefuseDelete(const QString &error) const
{
    return Control(QStringLiteral("RefuseDelete"), {error}).type() == QDBusMessage::ReplyMessage;
}

QList<QPair<QString, QString>> ModemManagerMock::Sent() const
{
    QList<QPair<QString, QString>> sent;
    const QDBusMessage reply = Control(QStringLiteral("Sent"), {});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return sent;
    const QDBusArgument argument = reply.arguments().constFirst().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        QString number, text;
        argument.beginStructure();
        argument >> number >> text;
        argument.endStructure();
        sent.append({number, text});
    }
    argument.endArray();
    return sent;
}

QList<ModemManagerMock::SentReport> ModemManagerMock::SentReports() const
{
    QList<SentReport> sent;
    const QDBusMessage reply = Control(QStringLiteral("SentReports"), {});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return sent;
    const QDBusArgument argument = reply.arguments().constFirst().value<QDBusArgument>();
    argument.beginArray();
    while (!argument.atEnd()) {
        SentReport report;
        argument.beginStructure();
        argument >> report.number >> report.reportRequested >> report.reference;
        argument.endStructure();
        sent.append(report);
    }
    argument.endArray();
    return sent;
}

int ModemManagerMock::Stored() const
{
    const QDBusMessage reply = Control(QStringLiteral("Stored"), {});
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return -1;
    return int(reply.arguments().constFirst().toUInt());
}

}  // namespace zvtest
