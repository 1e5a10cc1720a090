/*
 * Creates a temporary directory, then makes sure a device folder exists inside it.
 */
#include "tempdevice.h"

namespace zvtest {

TempDevice::TempDevice()
    : m_dir(QDir::tempPath() + QStringLiteral("/zvtest-XXXXXX"))
    , m_device(m_dir.path() + QStringLiteral("/device"))
{
    m_device.Ensure();
}

}  // namespace zvtest
