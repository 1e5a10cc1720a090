#pragma once
// What a device's message store holds, read straight from the store after a test: the
// texts a user would find there whatever the program shows.
#include "tempdevice.h"

#include <QStringList>

namespace zvtest {

/// Every text of the device's SMS store, in any folder, sorted; a store that cannot be
/// opened fails the calling test (and answers an empty list).
QStringList StoredTexts(const TempDevice &device);

}  // namespace zvtest
