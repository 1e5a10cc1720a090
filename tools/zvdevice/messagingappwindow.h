#pragma once
// The window of the device's own Messaging program ("tmail.exe"), as zvdevice stands
// in for it: its folders with their message counts, or a new e-mail to an address when
// started with "mailto:". Its X11 class is "Inbox.MainWnd", the class by which the
// program and zvmailmon find it; it closes on the close request like any window.
#include "platform/core/devicefolder.h"

#include <QWidget>

namespace zvdev {

class MessagingAppWindow : public QWidget {
    Q_OBJECT
public:
    /// Reads the folders of `device` (a store that cannot be opened shows as a line
    /// saying so). `mailAddress` not empty: the new e-mail to it is shown instead.
    MessagingAppWindow(const zv::DeviceFolder &device, const QString &mailAddress);
};

}  // namespace zvdev
