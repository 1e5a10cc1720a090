#pragma once
#include <QString>

// The names ModemManager uses on D-Bus, and where the device registry names a modem.
namespace zv::modem {

inline constexpr const char *kService = "org.freedesktop.ModemManager1";
inline constexpr const char *kRootPath = "/org/freedesktop/ModemManager1";
inline constexpr const char *kModemInterface = "org.freedesktop.ModemManager1.Modem";
inline constexpr const char *kMessagingInterface = "org.freedesktop.ModemManager1.Modem.Messaging";
inline constexpr const char *kSmsInterface = "org.freedesktop.ModemManager1.Sms";
inline constexpr const char *kObjectManagerInterface = "org.freedesktop.DBus.ObjectManager";
inline constexpr const char *kPropertiesInterface = "org.freedesktop.DBus.Properties";

/// One of the names above as the D-Bus calls take it.
inline QString Name(const char *name) { return QLatin1String(name); }

/// REG_SZ under the messaging key: the modem to use (object path or equipment
/// identifier); missing or empty means the first modem with text messaging.
inline constexpr const char *kModemValue = "Modem";

/// REG_DWORD under the messaging key: 0 sends texts through a modem without asking the
/// network for delivery reports; missing or any other value asks for them.
inline constexpr const char *kDeliveryReportsValue = "DeliveryReports";

/// MMSmsState values.
inline constexpr unsigned kSmsStateReceiving = 2;
inline constexpr unsigned kSmsStateReceived = 3;
/// MMSmsPduType values a received text can have.
inline constexpr unsigned kPduTypeUnknown = 0;
inline constexpr unsigned kPduTypeDeliver = 1;
inline constexpr unsigned kPduTypeCdmaDeliver = 32;
/// The MMSmsPduType of a delivery report (a status report on a text sent).
inline constexpr unsigned kPduTypeStatusReport = 3;
/// MMSmsDeliveryState when no report told it.
inline constexpr unsigned kDeliveryStateUnknown = 0x100;
/// MMSmsPduType values of a text this side sends.
inline constexpr unsigned kPduTypeSubmit = 2;
inline constexpr unsigned kPduTypeCdmaSubmit = 33;

}  // namespace zv::modem
