#include "commands.h"

#include <cstdio>

namespace zvdev {

bool InitContactsVolume(const zv::DeviceFolder &) { return true; }

static int NotYet(const char *name)
{
    std::fprintf(stderr, "zvdevice %s: the contacts volume is not built yet\n", name);
    return 1;
}

int RunImportVcard(const zv::DeviceFolder &, const QStringList &) { return NotYet("import-vcard"); }
int RunContacts(const zv::DeviceFolder &, const QStringList &) { return NotYet("contacts"); }

}  // namespace zvdev
