#pragma once
// The demo device: contacts and a year of messages that show every kind of row the
// program draws, so a newcomer sees a realistic conversation list at once.
#include "platform/core/devicefolder.h"

#include <QDateTime>

namespace zvdev {

/// Adds the demo contacts to pim.vol and the demo messages to messages.db of a
/// freshly initialised device, with times up to `now`. False (message printed) on
/// failure; nothing of the messages is stored then.
bool CreateDemoContent(const zv::DeviceFolder &device, const QDateTime &now);

}  // namespace zvdev
