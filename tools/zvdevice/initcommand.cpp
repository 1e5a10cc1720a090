/*
 * Runs `zvdevice init`: it checks the options, has NewDevice create the device, then adds demo
 * content when --demo is given, and reports each failure on stderr.
 */
#include "commands.h"
#include "demodevice.h"

#include "platform/device/newdevice.h"

#include <cstdio>

namespace zvdev {

int RunInit(const zv::DeviceFolder &device, const QStringList &args)
{
    bool demo = false;
    for (const QString &arg : args) {
        demo = demo || arg == QLatin1String("--demo");
        // Any argument other than --demo stops the command with code 2 before anything is created.
        if (arg != QLatin1String("--demo")) {
            std::fprintf(stderr, "zvdevice init: unknown option '%s'\n", qPrintable(arg));
            return 2;
        }
    }
    QString error;
    if (!zv::NewDevice::Create(device, &error)) {
        std::fprintf(stderr, "zvdevice init: %s\n", qPrintable(error));
        return 1;
    }
    // A failure here returns 1 after the device itself was already created.
    if (demo && !CreateDemoContent(device, QDateTime::currentDateTime()))
        return 1;
    std::printf("device ready: %s\n", qPrintable(device.Path()));
    return 0;
}

}  // namespace zvdev
