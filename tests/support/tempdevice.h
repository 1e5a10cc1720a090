#pragma once
// A fresh device folder in a temporary directory, removed when the test ends.
#include "platform/core/devicefolder.h"

#include <QTemporaryDir>

namespace zvtest {

class TempDevice {
public:
    TempDevice();
    /// The device folder (already created).
    const zv::DeviceFolder &Device() const { return m_device; }
    /// Path of a file inside the device folder.
    QString FilePath(const QString &name) const { return m_device.FilePath(name); }

private:
    QTemporaryDir m_dir;
    zv::DeviceFolder m_device;
};

}  // namespace zvtest
