#pragma once
// Runs the zvdevice tool on a test device as a user would, and collects what it said.
#include "tempdevice.h"

#include <QString>
#include <QStringList>

namespace zvtest {

struct ToolRun {
    int exitCode = -1;  // the tool's exit code
    QString out;        // its standard output
    QString err;        // its standard error
};

/// `zvdevice --device DEVICE ARGS...`, with $ZORVANE_DEVICE removed; waits up to 60 s.
ToolRun RunZvdevice(const TempDevice &device, const QStringList &args);
/// The same for any device folder.
ToolRun RunZvdevice(const zv::DeviceFolder &device, const QStringList &args);
/// The same on the X display `display` (Qt on xcb), for the commands that use windows.
ToolRun RunZvdeviceOnDisplay(const TempDevice &device, const QStringList &args, const QByteArray &display);

}  // namespace zvtest
