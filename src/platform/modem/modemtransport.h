#pragma once
// The modem transport: each text the messaging system hands over becomes a text on
// the modem (Create with number and text, then Send). The messaging runner that holds
// the device's runner lock calls it on its own thread, whether that runner is the
// program's or the one `zvdevice modem` runs (see tools/zvdevice/modemcommands.cpp);
// receiving is the bridge's (modembridge.h).
//
// Each transport opens its own private connection to the bus on first use and closes
// it when destroyed; the modem is looked up for every text, so a modem that went and
// came back is found again. Splitting a long text into parts is ModemManager's.
#include "platform/core/devicefolder.h"
#include "platform/transport/messagetransport.h"

#include <QString>
#include <optional>

namespace zv::modem {

class ModemTransport final : public zv::MessageTransport {
public:
    /// Sends through ModemManager on the bus at `busAddress` (empty: the system bus,
    /// which DBUS_SYSTEM_BUS_ADDRESS may name), on the modem `wanted` (empty: the first
    /// with text messaging). Each sent text is counted in `device`'s store when given.
    ModemTransport(const QString &busAddress, const QString &wanted, std::optional<DeviceFolder> device);
    ~ModemTransport() override;
    ModemTransport(const ModemTransport &) = delete;
    ModemTransport &operator=(const ModemTransport &) = delete;

    /// Fails with ModemManager's error text, or a sentence saying that no bus, no
    /// ModemManager or no modem with text messaging was found. A text sent asks for a
    /// delivery report unless the device's setting says not to (a transport without a
    /// device always asks), and its result names the modem and the text's reference.
    TransmitResult Transmit(const QString &number, const QString &text) override;
    /// False: a text to the own number comes back through the modem, as any other.
    bool LoopsBackOwnNumber() const override { return false; }

    /// The modem chosen in the device registry (see kModemValue); empty for none.
    static QString WantedModem(const DeviceFolder &device);
    /// Whether texts ask the network for delivery reports (see kDeliveryReportsValue):
    /// true unless the device registry says 0.
    static bool DeliveryReportsWanted(const DeviceFolder &device);

private:
    QString m_address;                     // the bus; empty for the system bus
    QString m_wanted;                      // the modem asked for; empty for the first
    std::optional<DeviceFolder> m_device;  // where sent texts are counted
    QString m_connection;                  // the private connection's name; empty until used
    std::optional<bool> m_reports;         // whether texts ask for delivery reports; read at first use
};

}  // namespace zv::modem
