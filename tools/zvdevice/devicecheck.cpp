/*
 * Refuses, with a message on stderr, any folder that NewDevice still counts as new, so commands
 * work only on existing devices.
 */
#include "devicecheck.h"

#include "platform/device/newdevice.h"

#include <cstdio>

namespace zvdev {

bool RequireDevice(const zv::DeviceFolder &device, const char *command)
{
    if (!zv::NewDevice::IsNew(device))
        return true;
    std::fprintf(stderr, "zvdevice %s: %s is not a device (run 'zvdevice init' first)\n", command,
                 qPrintable(device.Path()));
    return false;
}

}  // namespace zvdev
