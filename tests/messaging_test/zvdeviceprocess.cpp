/*
 * Launches the zvdevice runner as a test's second process, naming its device folder only on the
 * command line and passing the remaining arguments after it.
 */
#include "zvdeviceprocess.h"

#include <QProcessEnvironment>

namespace zvtest {

void StartZvdevice(QProcess &process, const zv::DeviceFolder &device, const QStringList &args)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Dropping this inherited variable leaves the --device argument as the only thing naming the
    // device for the child.
    env.remove(QStringLiteral("ZORVANE_DEVICE"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ZVDEVICE_PATH), QStringList{QStringLiteral("--device"), device.Path()} + args);
}

}  // namespace zvtest
