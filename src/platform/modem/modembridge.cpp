#include "platform/modem/modembridge.h"

#include "platform/mapi/mapienvironment.h"
#include "platform/mapi/mapifunctions.h"
#include "platform/modem/modemnames.h"
#include "platform/modem/modemsms.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusServiceWatcher>
#include <QDebug>
#include <QUuid>

namespace zv::modem {

namespace {

constexpr qsizetype kLogKept = 1000;

// The object path a signal's first argument names; empty when it is not one.
QString FirstPath(const QDBusMessage &message)
{
    if (message.arguments().isEmpty())
        return QString();
    const QVariant first = message.arguments().constFirst();
    if (first.metaType() != QMetaType::fromType<QDBusObjectPath>())
        return QString();
    return first.value<QDBusObjectPath>().path();
}

// The interface names of InterfacesAdded (a{sa{sv}}) or InterfacesRemoved (as).
QStringList Interfaces(const QDBusMessage &message)
{
    if (message.arguments().size() < 2)
        return {};
    const QVariant second = message.arguments().at(1);
    if (second.metaType().id() == QMetaType::QStringList)
        return second.toStringList();
    if (second.metaType() != QMetaType::fromType<QDBusArgument>())
        return {};
    const QDBusArgument argument = second.value<QDBusArgument>();
    QStringList names;
    if (argument.currentSignature() == QLatin1String("as")) {
        argument >> names;
    } else if (argument.currentSignature() == QLatin1String("a{sa{sv}}")) {
        QMap<QString, QVariantMap> interfaces;
        argument >> interfaces;
        names = interfaces.keys();
    }
    return names;
}

}  // namespace

ModemBridge::ModemBridge(const DeviceFolder &device, const QDBusConnection &bus, const QString &wanted,
                         QObject *parent)
    : QObject(parent)
    , m_device(device)
    , m_bus(bus)
    , m_client(bus)
    , m_wanted(wanted)
{
}

ModemBridge::~ModemBridge() = default;

bool ModemBridge::Start(QString *error)
{
    if (!m_bus.isConnected()) {
        *error = QStringLiteral("not connected to the bus: ") + m_bus.lastError().message();
        return false;
    }
    if (ModemInbox::Open(m_device, &m_inbox) != S_OK) {
        *error = QStringLiteral("cannot open the message store in ") + m_device.Path();
        return false;
    }
    const QString service = Name(kService);
    m_watcher = new QDBusServiceWatcher(service, m_bus,
                                        QDBusServiceWatcher::WatchForRegistration |
                                            QDBusServiceWatcher::WatchForUnregistration,
                                        this);
    connect(m_watcher, &QDBusServiceWatcher::serviceRegistered, this, [this] {
        if (m_modem.path.isEmpty())
            LookForModem();
    });
    connect(m_watcher, &QDBusServiceWatcher::serviceUnregistered, this,
            [this] { DropModem(QStringLiteral("ModemManager left the bus")); });
    bool subscribed = m_bus.connect(service, QString(), Name(kMessagingInterface), QStringLiteral("Added"), this,
                                    SLOT(OnAdded(QDBusMessage)));
    subscribed = m_bus.connect(service, QString(), Name(kPropertiesInterface), QStringLiteral("PropertiesChanged"),
                               this, SLOT(OnPropertiesChanged(QDBusMessage))) && subscribed;
    // Modems coming and going are heard from any sender: ModemManager may announce its
    // first modem before QtDBus has learnt its new owner's name, and such a signal would
    // be lost. A signal only makes the bridge ask ModemManager itself, by name, so one
    // from another sender can do no more than cause that question.
    subscribed = m_bus.connect(QString(), Name(kRootPath), Name(kObjectManagerInterface),
                               QStringLiteral("InterfacesAdded"), this, SLOT(OnInterfacesAdded(QDBusMessage))) &&
                 subscribed;
    subscribed = m_bus.connect(QString(), Name(kRootPath), Name(kObjectManagerInterface),
                               QStringLiteral("InterfacesRemoved"), this,
                               SLOT(OnInterfacesRemoved(QDBusMessage))) && subscribed;
    if (!subscribed) {
        *error = QStringLiteral("cannot subscribe to ModemManager's signals: ") + m_bus.lastError().message();
        return false;
    }
    LookForModem();
    return true;
}

void ModemBridge::Note(const QString &line)
{
    qWarning().noquote() << "modem:" << line;
    m_log.append(line);
    if (m_log.size() > kLogKept)
        m_log.remove(0, m_log.size() - kLogKept);
}

void ModemBridge::LookForModem()
{
    ModemDescription found;
    QString error;
    if (!m_client.FindModem(m_wanted, &found, &error)) {
        Note(QStringLiteral("waiting for a modem: ") + error);
        return;
    }
    if (found.path == m_modem.path)
        return;
    m_modem = found;
    m_arriving.clear();
    m_unstored.clear();
    // Object paths hold within one run of ModemManager only. When the run cannot be
    // told, one of this bridge's own stands for it: texts stored under it are told
    // apart from others, and none is taken for one stored before (modeminbox.h).
    m_run = m_client.Run();
    if (m_run.isEmpty())
        m_run = QStringLiteral("bridge/") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    Note(QStringLiteral("using the modem %1 (%2)").arg(m_modem.path, m_modem.identity));
    TakeOwnNumber();
    // Texts that failed while there was no modem are tried again now: whichever
    // messaging runner works on the device hears this request through the store.
    mapi::MapiEnvironment env;
    env.device = m_device;
    if (mapi::MailSyncMessages(env, QStringLiteral("SMS"), 9) != S_OK)
        Note(QStringLiteral("cannot ask the messaging system to send what waits"));
    emit modemChanged();
    CatchUp();
}

void ModemBridge::DropModem(const QString &why)
{
    if (m_modem.path.isEmpty())
        return;
    Note(QStringLiteral("the modem %1 is gone: %2").arg(m_modem.path, why));
    m_modem = ModemDescription();
    m_arriving.clear();
    m_unstored.clear();
    emit modemChanged();
}

void ModemBridge::TakeOwnNumber()
{
    if (m_modem.numbers.isEmpty() || m_modem.numbers.constFirst().trimmed().isEmpty())
        return;
    mapi::MapiEnvironment env;
    env.device = m_device;
    mapi::SmsAddress own;
    const QString number = m_modem.numbers.constFirst().trimmed();
    if (mapi::SmsGetPhoneNumber(env, &own) == S_OK && own.address == number)
        return;
    if (mapi::SmsSetPhoneNumber(env, number) != S_OK)
        Note(QStringLiteral("cannot record the modem's own number"));
}

void ModemBridge::CatchUp()
{
    QStringList texts;
    QString error;
    if (!m_client.List(m_modem.path, &texts, &error)) {
        Note(QStringLiteral("cannot list the modem's texts: ") + error);
        return;
    }
    for (const QString &path : texts) {
        if (m_modem.path.isEmpty())
            return;  // the modem went away meanwhile: the next one catches up
        Consider(path);
    }
}

void ModemBridge::Consider(const QString &path)
{
    ++m_counts.considered;
    QVariantMap properties;
    QString error;
    if (!m_client.Properties(path, &properties, &error)) {
        ++m_counts.skipped;
        Note(QStringLiteral("%1 left on the modem: cannot read it: %2").arg(path, error));
        emit considered(path);
        return;
    }
    ModemSms sms = ModemSms::FromProperties(properties);
    sms.run = m_run;
    sms.path = path;
    if (sms.IsArriving()) {
        m_arriving.insert(path);
        emit considered(path);
        return;
    }
    m_arriving.remove(path);
    if (sms.IsStatusReport()) {
        TakeReport(sms);
        emit considered(path);
        return;
    }
    if (!sms.IsCompleteIncoming()) {
        // Texts being sent (ours among them: Create announces them too) are not the
        // Inbox's; only unreadable ones are worth a line.
        if (!sms.IsOutgoing() && (sms.state == 0 || !sms.notes.isEmpty())) {
            ++m_counts.skipped;
            Note(QStringLiteral("%1 left on the modem: %2").arg(path, sms.notes.join(QStringLiteral("; "))));
        }
        emit considered(path);
        return;
    }
    if (sms.textUnreadable) {
        // Its content could not be kept in the Inbox: deleting it would lose it.
        ++m_counts.skipped;
        Note(QStringLiteral("%1 left on the modem: %2").arg(path, sms.notes.join(QStringLiteral("; "))));
        emit considered(path);
        return;
    }
    const ModemInbox::Outcome outcome = m_inbox->Store(m_modem.identity, sms);
    if (outcome == ModemInbox::Outcome::Failed) {
        ++m_counts.skipped;
        m_unstored.insert(path);
        Note(QStringLiteral("%1 left on the modem: the message store did not take it").arg(path));
        emit considered(path);
        return;
    }
    m_unstored.remove(path);
    if (outcome == ModemInbox::Outcome::Stored && sms.IsData()) {
        ++m_counts.data;  // kept apart from the texts, never shown as one
    } else if (outcome == ModemInbox::Outcome::Stored) {
        ++m_counts.stored;
        if (!sms.notes.isEmpty())
            Note(QStringLiteral("%1 stored as read: %2").arg(path, sms.notes.join(QStringLiteral("; "))));
    } else {
        ++m_counts.alreadyStored;
    }
    DeleteStored(sms);
    emit considered(path);
}

void ModemBridge::TakeReport(const ModemSms &report)
{
    const ReportTaken taken = m_inbox->TakeReport(m_modem.identity, report);
    if (taken == ReportTaken::Failed) {
        ++m_counts.skipped;
        m_unstored.insert(report.path);
        Note(QStringLiteral("%1 left on the modem: the message store did not take the delivery report")
                 .arg(report.path));
        return;
    }
    ++m_counts.reports;
    if (taken == ReportTaken::Kept)
        Note(QStringLiteral("%1: a delivery report (reference %2, %3) that no text sent waits for; kept")
                 .arg(report.path).arg(report.messageReference).arg(report.number));
    m_unstored.remove(report.path);
    DeleteStored(report);
}

void ModemBridge::DeleteStored(const ModemSms &sms)
{
    QString error;
    if (!m_client.Delete(m_modem.path, sms.path, &error)) {
        Note(QStringLiteral("%1 is stored, but the modem kept it: %2").arg(sms.path, error));
        return;
    }
    ++m_counts.deleted;
    m_inbox->MarkDeleted(m_modem.identity, sms);
}

void ModemBridge::OnAdded(const QDBusMessage &message)
{
    if (m_modem.path.isEmpty() || message.path() != m_modem.path)
        return;
    const QString path = FirstPath(message);
    if (path.isEmpty()) {
        Note(QStringLiteral("an Added signal without a text's path"));
        return;
    }
    // A text created on this side (Added(path, false): ours on their way out, another
    // program's) is not the Inbox's, and is often gone before it could be read.
    if (message.arguments().size() >= 2 && message.arguments().at(1).metaType().id() == QMetaType::Bool &&
        !message.arguments().at(1).toBool())
        return;
    Consider(path);
    // Texts the store did not take before (it was busy or failing) are tried again with
    // each new arrival, besides at every catch-up.
    const QSet<QString> again = m_unstored;
    for (const QString &p : again) {
        if (p != path && !m_modem.path.isEmpty())
            Consider(p);
    }
}

void ModemBridge::OnPropertiesChanged(const QDBusMessage &message)
{
    if (!m_arriving.contains(message.path()))
        return;
    if (message.arguments().isEmpty() || message.arguments().constFirst().toString() != Name(kSmsInterface))
        return;
    Consider(message.path());
}

void ModemBridge::OnInterfacesAdded(const QDBusMessage &message)
{
    if (m_modem.path.isEmpty() && Interfaces(message).contains(Name(kMessagingInterface)))
        LookForModem();
}

void ModemBridge::OnInterfacesRemoved(const QDBusMessage &message)
{
    const QString path = FirstPath(message);
    if (path.isEmpty() || path != m_modem.path)
        return;
    const QStringList gone = Interfaces(message);
    if (gone.contains(Name(kMessagingInterface)) || gone.contains(Name(kModemInterface)))
        DropModem(QStringLiteral("removed"));
    if (m_modem.path.isEmpty())
        LookForModem();  // another modem may serve
}

}  // namespace zv::modem
