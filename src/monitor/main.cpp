// zvmailmon [--device DIR]: closes the system Messaging window once the user has left
// it (see inboxmonitor.h). The device is chosen as for every program of the device
// ($ZORVANE_DEVICE, else --device, else the default); the display is $DISPLAY.
#include "monitor/inboxmonitor.h"
#include "platform/windows/windowsystem.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const zv::DeviceFolder device = zv::DeviceFolder::Resolve(app.arguments().mid(1));
    zv::WindowSystem windows;
    zv::InboxMonitor monitor(device, windows);
    return monitor.Run();
}
