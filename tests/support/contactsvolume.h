#pragma once
// Contacts volumes for tests: pim.vol of a temporary device holding given records.
#include "platform/pim/pimcontactrecord.h"
#include "tempdevice.h"

#include <vector>

namespace zvtest {

/// Writes `records` into the device's pim.vol in one transaction (the volume is made
/// when missing) and answers its path; a failing step fails the calling test.
QString WriteContactsVolume(const TempDevice &device, const std::vector<zv::PimContactRecord> &records);

}  // namespace zvtest
