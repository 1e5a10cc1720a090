#pragma once
// zvdevice: drives a device folder from outside, as the device's own messaging
// system, network and package installer would. Each command answers the exit code.
#include "platform/core/devicefolder.h"

#include <QStringList>

namespace zvdev {

/// `init [--demo]`: makes the empty device (as the program's first start does), then
/// the demo content when asked.
int RunInit(const zv::DeviceFolder &device, const QStringList &args);

// Message store commands.
int RunDeliver(const zv::DeviceFolder &device, const QStringList &args);
int RunList(const zv::DeviceFolder &device, const QStringList &args);
int RunImportSmsBackup(const zv::DeviceFolder &device, const QStringList &args);

/// `set-option NAME VALUE`: writes one of the program's options (a number, or the
/// SIGNATURE text) as the Options screen would store it, or the device's own
/// DeliveryReports setting.
int RunSetOption(const zv::DeviceFolder &device, const QStringList &args);

// Messaging commands: `messaging [--once]` runs the device's messaging system (until
// SIGINT/SIGTERM, or one pass); `outbox` lists what waits or failed there;
// `set-own-number NUMBER` and `set-transport instant|refuse|modem` set up the network.
int RunMessaging(const zv::DeviceFolder &device, const QStringList &args);
int RunOutbox(const zv::DeviceFolder &device, const QStringList &args);
int RunSetOwnNumber(const zv::DeviceFolder &device, const QStringList &args);
int RunSetTransport(const zv::DeviceFolder &device, const QStringList &args);
/// `modem [--status] [--bus ADDRESS] [--modem PATH]`: the bridge to a ModemManager modem
/// (until SIGINT/SIGTERM), or what it found and counted.
int RunModem(const zv::DeviceFolder &device, const QStringList &args);
/// `data-messages`: the data messages (no texts: push notices and the like) the modem
/// bridge kept, oldest first.
int RunDataMessages(const zv::DeviceFolder &device, const QStringList &args);

// Program table commands: `programs` lists the command that stands in for each of the
// device's programs; `set-program NAME [COMMAND...]` sets one (no command: the default).
int RunPrograms(const zv::DeviceFolder &device, const QStringList &args);
int RunSetProgram(const zv::DeviceFolder &device, const QStringList &args);

// Device shell commands: `messaging-app [mailto:ADDRESS]` is the system's own Messaging
// program (a window of class "Inbox.MainWnd"; needs a display); `messaging-key` does
// what the Messaging key does with the shell's Messaging entry: activates a window of
// the class in value "0", else runs the command line in value "1".
int RunMessagingApp(const zv::DeviceFolder &device, const QStringList &args);
int RunMessagingKey(const zv::DeviceFolder &device, const QStringList &args);
/// `messaging-entry [COMMAND-LINE WINDOW-CLASS]`: shows the Messaging entry, or sets
/// both values (with the setting-change broadcast).
int RunMessagingEntry(const zv::DeviceFolder &device, const QStringList &args);

// Package installer commands (installcommands.cpp): `install DIR [FILE...]`,
// `uninstall DIR`, `reinstall DIR [FILE...]` around the package's libsetupzv.so.
int RunInstall(const zv::DeviceFolder &device, const QStringList &args);
int RunUninstall(const zv::DeviceFolder &device, const QStringList &args);
int RunReinstall(const zv::DeviceFolder &device, const QStringList &args);

// Contacts commands.
int RunImportVcard(const zv::DeviceFolder &device, const QStringList &args);
int RunContacts(const zv::DeviceFolder &device, const QStringList &args);
/// `contacts-source add folder PATH | add eds [UID|--all] | remove ID | list`: the
/// address books kept in the contacts volume; removing one removes its contacts.
int RunContactsSource(const zv::DeviceFolder &device, const QStringList &args);
/// `contacts-sync [--once]`: catches up with every source, then follows their changes
/// until SIGINT/SIGTERM (or ends after the catch-up).
int RunContactsSync(const zv::DeviceFolder &device, const QStringList &args);

}  // namespace zvdev
