#include "zvdevicerun.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace zvtest {

ToolRun RunZvdevice(const TempDevice &device, const QStringList &args)
{
    return RunZvdevice(device.Device(), args);
}

ToolRun RunZvdevice(const zv::DeviceFolder &device, const QStringList &args)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ZORVANE_DEVICE"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ZVDEVICE_PATH), QStringList{QStringLiteral("--device"), device.Path()} + args);
    EXPECT_TRUE(process.waitForFinished(60000));
    return ToolRun{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                   QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace zvtest
