#pragma once
// A program run by a test on the test's own X server (DISPLAY set, Qt on xcb), such as
// the Messaging stand-in `zvdevice messaging-app` or zvmailmon. Killed when the object
// goes, if still running.
#include <QByteArray>
#include <QProcess>
#include <QStringList>

namespace zvtest {

class WindowedProcess {
public:
    /// Starts `program` with `arguments` on `display`; $ZORVANE_DEVICE is removed so
    /// that the arguments choose the device.
    WindowedProcess(const QString &program, const QStringList &arguments, const QByteArray &display);
    ~WindowedProcess();
    WindowedProcess(const WindowedProcess &) = delete;
    WindowedProcess &operator=(const WindowedProcess &) = delete;

    /// True while the program runs.
    bool Running() const { return m_process.state() != QProcess::NotRunning; }
    /// Waits up to `timeoutMs` for the program to end; true when it has.
    bool WaitForExit(int timeoutMs);
    /// Its exit code once ended (-1 when it crashed or still runs).
    int ExitCode() const;

private:
    QProcess m_process;
};

}  // namespace zvtest
