/*
 * Holds the device's runner lock as an exclusive flock on messaging.lock, with the open descriptor
 * standing for the held state. TryAcquire opens or creates the file and locks it without waiting,
 * keeping the descriptor only on success; Release and the destructor close it, which lets the lock
 * go.
 */
#include "platform/messaging/messaginglock.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

MessagingLock::~MessagingLock()
{
    Release();
}

QString MessagingLock::Path(const DeviceFolder &device)
{
    return device.FilePath(QStringLiteral("messaging.lock"));
}

MessagingLock::State MessagingLock::TryAcquire(const DeviceFolder &device, FaultPlan *faults)
{
    if (m_fd >= 0)
        return State::Acquired;
    if (faults && Failed(faults->Check("Messaging.Lock")))
        return State::Failed;
    const QByteArray path = QFile::encodeName(Path(device));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return State::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // errno is read before close can change it; only EWOULDBLOCK means another holder.
        const bool busy = errno == EWOULDBLOCK;
        ::close(fd);
        return busy ? State::HeldElsewhere : State::Failed;
    }
    ::fchmod(fd, 0600);  // a file left by an older umask is made private too
    m_fd = fd;
    return State::Acquired;
}

void MessagingLock::Release()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Reset so that a later Release or the destructor closes nothing twice.
    m_fd = -1;
}

}  // namespace zv
