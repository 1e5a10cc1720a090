/*
 * Starts Xvfb with posix_spawn and learns its display number through a pipe. The write end becomes
 * descriptor 3 in the child, -displayfd tells Xvfb to write the number there, and Start reads one
 * line from the read end. The pid stays recorded from the spawn on, so the destructor stops the
 * server even when no number came.
 */
#include "privatexserver.h"

#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace zvtest {
namespace {

// The descriptor the server writes its display number to.
constexpr int kDisplayFd = 3;

}  // namespace

bool PrivateXServer::Installed()
{
    return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty();
}

bool PrivateXServer::Start()
{
    const QByteArray xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb")).toLocal8Bit();
    if (xvfb.isEmpty() || m_pid > 0)
        return false;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 gives the child a copy without close-on-exec, so descriptor 3 is the only part of the
    // pipe that survives exec. kDisplayFd and the "3" in argv must agree.
    posix_spawn_file_actions_adddup2(&actions, fds[1], kDisplayFd);
    const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (devNull >= 0)
        posix_spawn_file_actions_adddup2(&actions, devNull, STDERR_FILENO);
    const char *argv[] = {xvfb.constData(), "-displayfd", "3", "-screen", "0", "640x480x24",
                          "-nolisten", "tcp", "-noreset", nullptr};
    const int rc = posix_spawn(&m_pid, argv[0], &actions, nullptr, const_cast<char **>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Closing the parent's write end lets read() see end of file when Xvfb exits without writing a
    // number.
    close(fds[1]);
    if (devNull >= 0)
        close(devNull);
    if (rc != 0) {
        m_pid = -1;
        close(fds[0]);
        return false;
    }
    QByteArray number;
    pollfd p{fds[0], POLLIN, 0};
    // Each poll waits up to 20 s for more data. Reading stops at a newline, at end of file or on a
    // timeout.
    while (!number.endsWith('\n') && poll(&p, 1, 20000) > 0) {
        char buffer[32];
        const ssize_t n = read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        number.append(buffer, int(n));
    }
    close(fds[0]);
    if (!number.endsWith('\n'))
        return false;
    // "1\n", for example, becomes ":1".
    m_display = ':' + number.trimmed();
    return true;
}

PrivateXServer::~PrivateXServer()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGTERM);
    int status = 0;
    // Retries waitpid when a signal interrupts it, so the server is reaped before the object goes.
    while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace zvtest
