#include "commands.h"
#include "demodevice.h"

#include <cstdio>

namespace zvdev {

int RunInit(const zv::DeviceFolder &device, const QStringList &args)
{
    bool demo = false;
    for (const QString &arg : args) {
        demo = demo || arg == QLatin1String("--demo");
        if (arg != QLatin1String("--demo")) {
            std::fprintf(stderr, "zvdevice init: unknown option '%s'\n", qPrintable(arg));
            return 2;
        }
    }
    if (!device.Ensure()) {
        std::fprintf(stderr, "zvdevice init: cannot create %s\n", qPrintable(device.Path()));
        return 1;
    }
    if (!InitMessageStore(device) || !InitContactsVolume(device))
        return 1;
    if (demo && !CreateDemoContent(device, QDateTime::currentDateTime()))
        return 1;
    std::printf("device ready: %s\n", qPrintable(device.Path()));
    return 0;
}

}  // namespace zvdev
