#pragma once
// Whether a folder is a device the commands may work on. Only `init` (or the program's
// first start) makes a device; a command run on a folder that is none would otherwise
// leave a stray file there, after which the folder looks like a device in use with its
// other files missing.
#include "platform/core/devicefolder.h"

namespace zvdev {

/// True when `device` is a device (not new: it holds a device file). Otherwise prints
/// "zvdevice COMMAND: DIR is not a device (run 'zvdevice init' first)" on stderr and
/// answers false; nothing is written.
bool RequireDevice(const zv::DeviceFolder &device, const char *command);

}  // namespace zvdev
