#include "commands.h"

#include <cstdio>

namespace zvdev {

bool InitMessageStore(const zv::DeviceFolder &) { return true; }

static int NotYet(const char *name)
{
    std::fprintf(stderr, "zvdevice %s: the message store is not built yet\n", name);
    return 1;
}

int RunDeliver(const zv::DeviceFolder &, const QStringList &) { return NotYet("deliver"); }
int RunList(const zv::DeviceFolder &, const QStringList &) { return NotYet("list"); }
int RunImportSmsBackup(const zv::DeviceFolder &, const QStringList &) { return NotYet("import-sms-backup"); }

}  // namespace zvdev
