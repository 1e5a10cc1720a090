/*
 * Implements the client as blocking D-Bus calls to ModemManager. Each method builds a request with
 * Call and checks the reply with Answered. It then checks the reply's signature before
 * demarshalling, so a malformed answer becomes error text instead of garbage values. FindModem
 * walks the ObjectManager tree to pick a modem and its identity, and List, Properties and Delete
 * work on the paths it and List return. Send chains Create, Send, an optional Get of
 * MessageReference, and Delete. Run joins the bus's identifier with the service's unique name so
 * callers can tell one run of ModemManager from another.
 */
#include "platform/modem/modemmanagerclient.h"

#include "platform/modem/modemnames.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <map>

namespace zv::modem {

namespace {

// Both are upper bounds given to QDBusConnection::call; a call that runs past one comes back as an
// error message, which Answered turns into text.
constexpr int kCallTimeoutMs = 25000;   // ModemManager answers queries at once
constexpr int kSendTimeoutMs = 120000;  // a send waits for the network

using InterfaceMap = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, InterfaceMap>;

// Every request goes to the ModemManager service; QDBus::Block waits for the reply without running
// an event loop, so the caller is not re-entered meanwhile.
QDBusMessage Call(const QDBusConnection &bus, const QString &path, const char *interface, const char *method,
                  const QVariantList &arguments, int timeoutMs = kCallTimeoutMs)
{
    QDBusMessage request = QDBusMessage::createMethodCall(Name(kService), path, Name(interface), Name(method));
    request.setArguments(arguments);
    return bus.call(request, QDBus::Block, timeoutMs);
}

// Takes the error's message, else its name, else a fixed text when both are empty; `error` may be
// null when the caller only wants the verdict.
bool Answered(const QDBusMessage &reply, QString *error)
{
    if (reply.type() == QDBusMessage::ReplyMessage)
        return true;
    if (error) {
        *error = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
        if (error->isEmpty())
            *error = QStringLiteral("no answer from ModemManager");
    }
    return false;
}

// After a QDBusVariant wrapper is removed, any value that is not a string gives an empty string,
// which FindModem treats as absent.
QString StringProperty(const QVariantMap &properties, const char *name)
{
    QVariant v = properties.value(Name(name));
    if (v.metaType() == QMetaType::fromType<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v.metaType().id() == QMetaType::QString ? v.toString() : QString();
}

// A string array may arrive already converted to QStringList or still as a QDBusArgument of
// signature "as"; both are accepted, and anything else gives an empty list.
QStringList StringListProperty(const QVariantMap &properties, const char *name)
{
    QVariant v = properties.value(Name(name));
    if (v.metaType() == QMetaType::fromType<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    if (v.metaType().id() == QMetaType::QStringList)
        return v.toStringList();
    if (v.metaType() == QMetaType::fromType<QDBusArgument>() &&
        v.value<QDBusArgument>().currentSignature() == QLatin1String("as")) {
        QStringList list;
        v.value<QDBusArgument>() >> list;
        return list;
    }
    return {};
}

}  // namespace

// The output is reset first, so a failure never leaves an earlier modem's fields behind; unlike
// Answered's callers elsewhere, this method writes through `error` directly, so it must not be
// null.
bool ModemManagerClient::FindModem(const QString &wanted, ModemDescription *modem, QString *error) const
{
    *modem = ModemDescription();
    // GetManagedObjects on the root path returns every object ModemManager exports, with each
    // interface's properties.
    const QDBusMessage reply = Call(m_bus, Name(kRootPath), kObjectManagerInterface, "GetManagedObjects", {});
    if (!Answered(reply, error))
        return false;
    ManagedObjects objects;
    if (reply.arguments().isEmpty() ||
        reply.arguments().constFirst().metaType() != QMetaType::fromType<QDBusArgument>()) {
        *error = QStringLiteral("ModemManager answered GetManagedObjects with something else");
        return false;
    }
    // a{oa{sa{sv}}}, read by hand so that an odd value cannot stop the reading.
    const QDBusArgument argument = reply.arguments().constFirst().value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a{oa{sa{sv}}}")) {
        *error = QStringLiteral("ModemManager answered GetManagedObjects with %1").arg(argument.currentSignature());
        return false;
    }
    argument >> objects;
    // QMap iterates in key order, so with an empty `wanted` the modem whose object path sorts
    // first wins; objects without the Messaging interface are skipped.
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        if (!it.value().contains(Name(kMessagingInterface)))
            continue;
        const QVariantMap properties = it.value().value(Name(kModemInterface));
        QString identity = StringProperty(properties, "EquipmentIdentifier");
        // The identity falls back from EquipmentIdentifier to DeviceIdentifier to the object path,
        // so it is never empty.
        if (identity.isEmpty())
            identity = StringProperty(properties, "DeviceIdentifier");
        if (identity.isEmpty())
            identity = it.key().path();
        // `wanted` may match the path or the identity, so a registry value in either form selects
        // the modem.
        if (!wanted.isEmpty() && wanted != it.key().path() && wanted != identity)
            continue;
        modem->path = it.key().path();
        modem->identity = identity;
        modem->numbers = StringListProperty(properties, "OwnNumbers");
        return true;
    }
    *error = wanted.isEmpty() ? QStringLiteral("no modem with text messaging")
                              : QStringLiteral("no modem '%1' with text messaging").arg(wanted);
    return false;
}

// Empty when the bus has no interface, the service has no owner, or GetId fails; otherwise, for
// example, "<bus id>/:1.42", whose unique-name part D-Bus never hands out twice on one bus.
QString ModemManagerClient::Run() const
{
    if (!m_bus.interface())
        return QString();
    const QDBusReply<QString> owner = m_bus.interface()->serviceOwner(Name(kService));
    const QDBusMessage id = m_bus.call(QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetId")), QDBus::Block, kCallTimeoutMs);
    if (!owner.isValid() || owner.value().isEmpty() || id.type() != QDBusMessage::ReplyMessage ||
        id.arguments().isEmpty())
        return QString();
    return id.arguments().constFirst().toString() + QLatin1Char('/') + owner.value();
}

bool ModemManagerClient::List(const QString &modemPath, QStringList *smsPaths, QString *error) const
{
    // Cleared first, so on any failure the caller sees no paths.
    smsPaths->clear();
    const QDBusMessage reply = Call(m_bus, modemPath, kMessagingInterface, "List", {});
    if (!Answered(reply, error))
        return false;
    if (reply.arguments().isEmpty() || reply.arguments().constFirst().metaType() != QMetaType::fromType<QDBusArgument>()) {
        *error = QStringLiteral("List answered something else than object paths");
        return false;
    }
    const QDBusArgument argument = reply.arguments().constFirst().value<QDBusArgument>();
    // Only an array of object paths is accepted; any other signature is reported with the
    // signature it had.
    if (argument.currentSignature() != QLatin1String("ao")) {
        *error = QStringLiteral("List answered %1, not object paths").arg(argument.currentSignature());
        return false;
    }
    QList<QDBusObjectPath> paths;
    argument >> paths;
    for (const QDBusObjectPath &p : paths)
        smsPaths->append(p.path());
    return true;
}

bool ModemManagerClient::Properties(const QString &smsPath, QVariantMap *properties, QString *error) const
{
    properties->clear();
    // GetAll is asked for the Sms interface only; the resulting map is what
    // ModemSms::FromProperties reads.
    const QDBusMessage reply = Call(m_bus, smsPath, kPropertiesInterface, "GetAll", {Name(kSmsInterface)});
    if (!Answered(reply, error))
        return false;
    if (reply.arguments().isEmpty() || reply.arguments().constFirst().metaType() != QMetaType::fromType<QDBusArgument>()) {
        *error = QStringLiteral("GetAll answered something else than properties");
        return false;
    }
    const QDBusArgument argument = reply.arguments().constFirst().value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a{sv}")) {
        *error = QStringLiteral("GetAll answered %1, not properties").arg(argument.currentSignature());
        return false;
    }
    argument >> *properties;
    return true;
}

bool ModemManagerClient::Delete(const QString &modemPath, const QString &smsPath, QString *error) const
{
    // The path is wrapped in QDBusObjectPath so it is marshalled as type "o" rather than as a
    // string.
    const QDBusMessage reply = Call(m_bus, modemPath, kMessagingInterface, "Delete",
                                    {QVariant::fromValue(QDBusObjectPath(smsPath))});
    return Answered(reply, error);
}

bool ModemManagerClient::Send(const QString &modemPath, const QString &number, const QString &text,
                              bool requestReport, std::optional<unsigned> *reference, QString *error) const
{
    // Reset first, so every failure path and every send without a report leaves it empty.
    reference->reset();
    QVariantMap properties;
    properties.insert(QStringLiteral("number"), number);
    properties.insert(QStringLiteral("text"), text);
    properties.insert(QStringLiteral("delivery-report-request"), requestReport);
    // Create takes an a{sv} of these keys and answers the path of the new text object.
    const QDBusMessage created = Call(m_bus, modemPath, kMessagingInterface, "Create", {properties});
    if (!Answered(created, error))
        return false;
    if (created.arguments().isEmpty() ||
        created.arguments().constFirst().metaType() != QMetaType::fromType<QDBusObjectPath>()) {
        *error = QStringLiteral("Create answered no text object");
        return false;
    }
    const QString sms = created.arguments().constFirst().value<QDBusObjectPath>().path();
    // The send uses the longer timeout; whether it succeeds or not, the object is deleted below.
    const QDBusMessage sent = Call(m_bus, sms, kSmsInterface, "Send", {}, kSendTimeoutMs);
    const bool ok = Answered(sent, error);
    if (ok && requestReport) {
        // The reference of the text's last part: the one its report names.
        const QDBusMessage got = Call(m_bus, sms, kPropertiesInterface, "Get",
                                      {Name(kSmsInterface), QStringLiteral("MessageReference")});
        if (got.type() == QDBusMessage::ReplyMessage && !got.arguments().isEmpty()) {
            const QVariant value = got.arguments().constFirst().value<QDBusVariant>().variant();
            // Only a UInt of at most 255 is kept, the same bound ModemSms puts on a report's
            // reference; otherwise `reference` stays empty.
            if (value.metaType().id() == QMetaType::UInt && value.toUInt() <= 255)
                *reference = value.toUInt();
        }
    }
    // A sent or refused text is of no more use on the modem, whose storage is small.
    QString ignored;
    // The delete's outcome is ignored: the result depends on the send alone.
    Delete(modemPath, sms, &ignored);
    return ok;
}

}  // namespace zv::modem
