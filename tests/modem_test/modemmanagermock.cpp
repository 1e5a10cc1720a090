/*
 * Drives the ModemManager mock over its control interface. Each public method calls Control with a
 * method name and arguments, then turns the reply into a plain value. A call counts as done only
 * when the reply is a ReplyMessage. An error reply or a reply without arguments becomes an empty
 * list, false or -1. Receive and ReceiveRaw share Arrive, which unpacks the returned array of
 * object paths. Sent and SentReports walk a D-Bus array of structures field by field.
 */
#include "modemmanagermock.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace zvtest {
namespace {

const QString kService = QStringLiteral("org.freedesktop.ModemManager1");
const QString kPath = QStringLiteral("/org/freedesktop/ModemManager1");

}  // namespace

ModemManagerMock::ModemManagerMock() : DbusMockService(kService, kPath) {}

bool ModemManagerMock::Start(const QString &address, const QDBusConnection &bus, bool withModem)
{
    // Without a modem, the template gets JSON parameters asking for none; with a modem the
    // parameter string is left empty.
    return DbusMockService::Start(address, bus, QStringLiteral(MODEM_MOCK_TEMPLATE),
                                  withModem ? QString() : QStringLiteral("{\"no_modem\": true}"));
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
    // Arguments go in the order properties, announce, count, the order the control method takes
    // them.
    const QDBusMessage reply = Control(method, {properties, announce, count});
    QStringList paths;
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return paths;
    QList<QDBusObjectPath> list;
    // A D-Bus array arrives as a QDBusArgument rather than a ready QList, so it is streamed into
    // the list to demarshal it.
    reply.arguments().constFirst().value<QDBusArgument>() >> list;
    for (const QDBusObjectPath &p : list)
        paths.append(p.path());
    return paths;
}

bool ModemManagerMock::SetSmsProperties(const QString &path, const QVariantMap &properties) const
{
    // The path is wrapped as a QDBusObjectPath so it travels with the D-Bus object-path type
    // rather than as a plain string.
    return Control(QStringLiteral("SetSmsProperties"), {QVariant::fromValue(QDBusObjectPath(path)), properties})
               .type() == QDBusMessage::ReplyMessage;
}

bool ModemManagerMock::RemoveModem() const
{
    return Control(QStringLiteral("RemoveModem"), {}).type() == QDBusMessage::ReplyMessage;
}

bool ModemManagerMock::AddModem() const
{
    // The returned modem gets the same identifier and own number the template starts with, so
    // status checks see the same values after a re-plug.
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
    // Each element is a structure of two strings, read as number then text; beginStructure and
    // endStructure must bracket every element for atEnd to advance correctly.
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
        // Fields are read as string, bool, uint in this order, which must match the structure the
        // mock replies with.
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
    // -1 keeps "no answer" apart from zero texts held, which tests wait for after deletes.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return -1;
    return int(reply.arguments().constFirst().toUInt());
}

}  // namespace zvtest
