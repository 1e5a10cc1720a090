#pragma once
// The device's OEM information text (the phone model name the keyboard type is read
// from). A device folder may set it in its registry so tests and demos can be any
// phone; otherwise the machine's own model name is used.
#include <QString>

namespace zv {

class Registry;

/// HKEY_LOCAL_MACHINE "\Platform" value "OemInfo" (REG_SZ, at most 99 characters as the
/// device's 200-byte buffer allows), else /proc/device-tree/model, else
/// /sys/class/dmi/id/product_name, else empty. Longer texts are cut to 99 characters.
QString ReadOemInfo(Registry &registry);

}  // namespace zv
