// zvmailmon [--device DIR]: closes the system Messaging window once the user has left
// it (see inboxmonitor.h). The device is chosen as for every program of the device
// ($ZORVANE_DEVICE, else --device, else the default); the display is $DISPLAY.
#include "monitor/inboxmonitor.h"
#include "platform/windows/windowsystem.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("usage: zvmailmon [--device DIR]\n"
                        "Waits up to about 7 seconds for the system Messaging window (X11 class\n"
                        "Inbox.MainWnd), then closes it once the user has switched to a window that is\n"
                        "neither it nor one it owns. One copy per device; ends with status 0.\n"
                        "Started by Zorvane Text when \"Outlook Mail\" is chosen while the device's\n"
                        "Messaging entry points to it.\n");
            return 0;
        }
    }
    QCoreApplication app(argc, argv);
    const zv::DeviceFolder device = zv::DeviceFolder::Resolve(app.arguments().mid(1));
    zv::WindowSystem windows;
    // Without an X display there is no Messaging window to watch: said once, and done.
    if (!windows.CheckConnected("zvmailmon"))
        return 0;
    zv::InboxMonitor monitor(device, windows);
    return monitor.Run();
}
