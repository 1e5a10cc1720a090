#pragma once
// Contacts volumes for tests: pim.vol of a temporary device holding given records.
#include "platform/pim/pimcontactrecord.h"
#include "tempdevice.h"

#include <QStringList>
#include <vector>

namespace zvtest {

/// Writes `records` into the device's pim.vol in one transaction (the volume is made
/// when missing) and answers its path; a failing step fails the calling test.
QString WriteContactsVolume(const zv::DeviceFolder &device, const std::vector<zv::PimContactRecord> &records);
/// The same for a test's own device.
inline QString WriteContactsVolume(const TempDevice &device, const std::vector<zv::PimContactRecord> &records)
{
    return WriteContactsVolume(device.Device(), records);
}
/// A contact imported by hand ("Hand", 5550199): the contacts sync must never touch it.
zv::PimContactRecord HandImportedContact();
/// The sort names in the device's pim.vol, sorted; empty when the volume cannot be opened.
QStringList ContactSortNames(const zv::DeviceFolder &device);

}  // namespace zvtest
