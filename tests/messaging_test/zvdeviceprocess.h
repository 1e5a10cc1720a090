#pragma once
// zvdevice as the other process of a test: the runner that works beside the program.
#include "platform/core/devicefolder.h"

#include <QProcess>
#include <QStringList>

namespace zvtest {

/// Starts `zvdevice --device DEVICE ARGS...` (without $ZORVANE_DEVICE); the caller waits.
void StartZvdevice(QProcess &process, const zv::DeviceFolder &device, const QStringList &args);

}  // namespace zvtest
