#pragma once
// zvdevice: drives a device folder from outside, as the device's own messaging
// system, network and package installer would. Each command answers the exit code.
#include "platform/core/devicefolder.h"

#include <QStringList>

namespace zvdev {

/// `init [--demo]`: creates the device folder with an empty store and contacts volume.
int RunInit(const zv::DeviceFolder &device, const QStringList &args);

// Hooks of `init`, one per area: each makes its empty files (and demo content).
/// Creates messages.db with its stores and folders; false (message printed) on failure.
bool InitMessageStore(const zv::DeviceFolder &device);
/// Creates pim.vol with an empty contacts database; false (message printed) on failure.
bool InitContactsVolume(const zv::DeviceFolder &device);

// Message store commands.
int RunDeliver(const zv::DeviceFolder &device, const QStringList &args);
int RunList(const zv::DeviceFolder &device, const QStringList &args);
int RunImportSmsBackup(const zv::DeviceFolder &device, const QStringList &args);

/// `set-option NAME VALUE`: writes one of the program's options (a number, or the
/// SIGNATURE text) as the Options screen would store it.
int RunSetOption(const zv::DeviceFolder &device, const QStringList &args);

// Contacts commands.
int RunImportVcard(const zv::DeviceFolder &device, const QStringList &args);
int RunContacts(const zv::DeviceFolder &device, const QStringList &args);

}  // namespace zvdev
