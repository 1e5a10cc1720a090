/*
 * Sends one text through a modem. Transmit connects lazily to the given address, or to the system
 * bus, under a private connection name, then finds the modem. It sends with or without a delivery
 * report as the device registry says, and counts the send in the device's ModemInbox. It returns
 * the modem identity and reference that a later report will name. WantedModem and
 * DeliveryReportsWanted read the device's registry.
 */
#include "platform/modem/modemtransport.h"

#include "platform/modem/modeminbox.h"
#include "platform/modem/modemmanagerclient.h"
#include "platform/modem/modemnames.h"
#include "platform/registry/programkeys.h"
#include "platform/registry/registry.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QUuid>

namespace zv::modem {

ModemTransport::ModemTransport(const QString &busAddress, const QString &wanted, std::optional<DeviceFolder> device)
    : m_address(busAddress)
    , m_wanted(wanted)
    , m_device(std::move(device))
{
}

ModemTransport::~ModemTransport()
{
    // The name is set only by Transmit, so a transport that never sent has nothing to disconnect.
    if (!m_connection.isEmpty())
        QDBusConnection::disconnectFromBus(m_connection);
}

QString ModemTransport::WantedModem(const DeviceFolder &device)
{
    Registry registry(device.RegistryPath());
    RegKey key;
    QString wanted;
    if (Succeeded(registry.OpenKey(Hive::LocalMachine, QLatin1String(kMessagingKeyPath), &key)))
        registry.QueryString(key, QLatin1String(kModemValue), 1024, &wanted);
    return wanted.trimmed();
}

bool ModemTransport::DeliveryReportsWanted(const DeviceFolder &device)
{
    Registry registry(device.RegistryPath());
    RegKey key;
    // Starts at 1 and is put back to 1 when the value cannot be read, so a missing key or value
    // asks for reports.
    uint32_t wanted = 1;
    if (Succeeded(registry.OpenKey(Hive::LocalMachine, QLatin1String(kMessagingKeyPath), &key)) &&
        Failed(registry.QueryDword(key, QLatin1String(kDeliveryReportsValue), &wanted)))
        wanted = 1;
    return wanted != 0;
}

TransmitResult ModemTransport::Transmit(const QString &number, const QString &text)
{
    // The name is kept once set, so every later Transmit reuses this same connection.
    if (m_connection.isEmpty()) {
        // A name of its own: QtDBus shares connections of equal names process-wide.
        m_connection = QStringLiteral("zv-modem-transport-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (m_address.isEmpty())
            QDBusConnection::connectToBus(QDBusConnection::SystemBus, m_connection);
        else
            QDBusConnection::connectToBus(m_address, m_connection);
    }
    const QDBusConnection bus(m_connection);
    if (!bus.isConnected()) {
        const QString why = bus.lastError().message();
        return TransmitResult{false, QStringLiteral("cannot reach the modem's bus") +
                                         (why.isEmpty() ? QString() : QStringLiteral(": ") + why)};
    }
    const ModemManagerClient client(bus);
    ModemDescription modem;
    QString error;
    if (!client.FindModem(m_wanted, &modem, &error))
        return TransmitResult{false, error};
    // Read from the registry once and cached for later sends; without a device, reports are always
    // asked for.
    if (!m_reports)
        m_reports = m_device ? DeliveryReportsWanted(*m_device) : true;
    std::optional<unsigned> reference;
    if (!client.Send(modem.path, number, text, *m_reports, &reference, &error))
        return TransmitResult{false, error};
    if (m_device) {
        // The text went out; a count that cannot be written loses only the count.
        std::unique_ptr<ModemInbox> inbox;
        // Only S_OK counts as opened; otherwise the send still succeeds without being counted.
        if (ModemInbox::Open(*m_device, &inbox) == S_OK)
            inbox->RecordSent(modem.identity);
    }
    TransmitResult result{true, QString()};
    // The reporter and reference are filled only when Send produced a reference, that is, when a
    // report was asked for and the reference was readable.
    if (reference) {
        result.reporter = modem.identity;
        result.reference = *reference;
    }
    return result;
}

}  // namespace zv::modem
