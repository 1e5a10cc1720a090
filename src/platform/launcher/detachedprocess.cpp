#include "platform/launcher/detachedprocess.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef CLOSE_RANGE_CLOEXEC
#define CLOSE_RANGE_CLOEXEC (1U << 2)
#endif

namespace zv {

namespace {

// Marks every descriptor from 3 up close-on-exec, so that exec drops them while the
// error pipe still works until then. Only async-signal-safe calls: this runs between
// fork and exec of a threaded program.
void CloseOnExecFrom3(int highest)
{
    if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) == 0)
        return;
    for (int fd = 3; fd <= highest; ++fd) {
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0)
            fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

// The grandchild's part: standard streams, signals back to their defaults, then exec.
// On failure the errno goes up the pipe.
[[noreturn]] void ExecChild(const char *path, char *const *argv, int devNull, int errorPipe,
                            int highestFd)
{
    dup2(devNull, STDIN_FILENO);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    CloseOnExecFrom3(highestFd);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig : {SIGPIPE, SIGCHLD, SIGINT, SIGTERM, SIGHUP})
        signal(sig, SIG_DFL);
    execv(path, argv);
    const int error = errno;
    (void)!write(errorPipe, &error, sizeof error);
    _exit(127);
}

}  // namespace

QString DetachedProcess::Resolve(const QString &program)
{
    if (program.isEmpty())
        return {};
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo info(program);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(program);
}

bool DetachedProcess::Start(const QStringList &argv)
{
    if (argv.isEmpty())
        return false;
    const QString path = Resolve(argv.first());
    if (path.isEmpty())
        return false;

    // Everything the children need is made before fork: after it only
    // async-signal-safe calls are allowed.
    const QByteArray encodedPath = QFile::encodeName(path);
    std::vector<QByteArray> encoded;
    encoded.reserve(static_cast<size_t>(argv.size()));
    for (const QString &arg : argv)
        encoded.push_back(arg.toLocal8Bit());
    std::vector<char *> pointers;
    for (QByteArray &arg : encoded)
        pointers.push_back(arg.data());
    pointers.push_back(nullptr);
    struct rlimit limit {};
    const int highestFd = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                              ? static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 65536)) - 1
                              : 65535;

    const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (devNull < 0)
        return false;
    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0) {
        close(devNull);
        return false;
    }

    const pid_t middle = fork();
    if (middle == 0) {
        // The middle child starts a new session and leaves at once; its child is
        // inherited by init (or the session's subreaper), which reaps it.
        setsid();
        const pid_t child = fork();
        if (child == 0)
            ExecChild(encodedPath.constData(), pointers.data(), devNull, errorPipe[1], highestFd);
        if (child < 0) {
            const int error = errno;
            (void)!write(errorPipe[1], &error, sizeof error);
        }
        _exit(0);
    }
    close(errorPipe[1]);
    close(devNull);
    if (middle < 0) {
        close(errorPipe[0]);
        return false;
    }
    int status = 0;
    while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    // The read ends when every writer is gone: the middle child has left and the
    // grandchild has either executed (its end closed on exec) or written its errno.
    int error = 0;
    ssize_t got;
    do {
        got = read(errorPipe[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(errorPipe[0]);
    return got == 0;
}

}  // namespace zv
