/*
 * Starts a child program on a given X display with an adjusted copy of the system environment, and
 * reports on it through the QProcess's state and exit status.
 */
#include "windowedprocess.h"

#include <QProcessEnvironment>

namespace zvtest {

WindowedProcess::WindowedProcess(const QString &program, const QStringList &arguments, const QByteArray &display)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without the device variable only the arguments can choose the device; dropping
    // WAYLAND_DISPLAY and forcing xcb keep Qt on the given X display.
    env.remove(QStringLiteral("ZORVANE_DEVICE"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(display));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    m_process.setProcessEnvironment(env);
    // The child's standard error goes to the test's own, its standard output is discarded.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    m_process.start(program, arguments);
    m_process.waitForStarted(10000);
}

WindowedProcess::~WindowedProcess()
{
    if (Running()) {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
}

bool WindowedProcess::WaitForExit(int timeoutMs)
{
    // A program that has already ended counts as exited without any waiting.
    return !Running() || m_process.waitForFinished(timeoutMs);
}

int WindowedProcess::ExitCode() const
{
    // A crash or a program still running answers -1 rather than whatever code QProcess holds.
    if (Running() || m_process.exitStatus() != QProcess::NormalExit)
        return -1;
    return m_process.exitCode();
}

}  // namespace zvtest
