/*
 * Runs the zvdevice program built at ZVDEVICE_PATH in a child process as `--device FOLDER`
 * followed by the test's arguments, then waits for it. It returns the exit code with standard
 * output and error decoded as UTF-8. Every public entry point ends in Run. Only
 * RunZvdeviceOnDisplay passes a display, which points Qt at xcb on that X display and sends
 * standard error to a file in the device folder instead of a pipe.
 */
#include "zvdevicerun.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace zvtest {

ToolRun RunZvdevice(const TempDevice &device, const QStringList &args)
{
    return RunZvdevice(device.Device(), args);
}

namespace {

ToolRun Run(const zv::DeviceFolder &device, const QStringList &args, const QByteArray &display)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child never sees a ZORVANE_DEVICE value from the test's environment, so only --device
    // names the device.
    env.remove(QStringLiteral("ZORVANE_DEVICE"));
    // A program started by the command inherits its standard error: a file, not a pipe
    // that closes with this call (a write would kill it with SIGPIPE).
    const QString errorFile = device.FilePath(QStringLiteral("zvdevice-stderr.txt"));
    if (!display.isEmpty()) {
        env.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(display));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process.setStandardErrorFile(errorFile);
    }
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ZVDEVICE_PATH), QStringList{QStringLiteral("--device"), device.Path()} + args);
    // A run still going after 60 s fails the expectation; the results below are read regardless.
    EXPECT_TRUE(process.waitForFinished(60000));
    QString err = QString::fromUtf8(process.readAllStandardError());
    if (!display.isEmpty()) {
        QFile file(errorFile);
        // When the file cannot be opened, err keeps what the pipe gave.
        if (file.open(QIODevice::ReadOnly))
            err = QString::fromUtf8(file.readAll());
    }
    return ToolRun{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()), err};
}

}  // namespace

ToolRun RunZvdevice(const zv::DeviceFolder &device, const QStringList &args)
{
    return Run(device, args, QByteArray());
}

ToolRun RunZvdeviceOnDisplay(const TempDevice &device, const QStringList &args, const QByteArray &display)
{
    return Run(device.Device(), args, display);
}

}  // namespace zvtest
