#include "platform/instance/instancemarker.h"

#include "platform/core/runtimefolder.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {
namespace {

// The owner removes the lock file while it still holds the lock, so a later creator
// may have opened (and then locked) a file that no longer has a name. Such a lock
// proves nothing: only a lock on the file the path names now counts.
bool LocksCurrentFile(int fd, const QByteArray &path)
{
    struct stat held {}, named {};
    return ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

}  // namespace

InstanceMarker::~InstanceMarker() { Close(); }

QString InstanceMarker::LockPath(const DeviceFolder &device, const QString &name)
{
    const QString folder = PrivateRuntimeFolder();
    if (folder.isEmpty())
        return {};
    return folder + QLatin1Char('/') + device.ScopeName(name) + QLatin1String(".lock");
}

MarkerState InstanceMarker::Create(const DeviceFolder &device, const QString &name,
                                   FaultPlan *faults)
{
    Close();
    if (faults && Failed(faults->Check("Instance.CreateMarker")))
        return MarkerState::Failed;
    const QString lockPath = LockPath(device, name);
    if (lockPath.isEmpty())
        return MarkerState::Failed;
    const QByteArray path = QFile::encodeName(lockPath);
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return MarkerState::Failed;
        m_fd = fd;  // held either way, as the device keeps a handle to an existing event
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
            return errno == EWOULDBLOCK ? MarkerState::AlreadyExists : MarkerState::Failed;
        if (LocksCurrentFile(fd, path)) {
            m_path = path;
            return MarkerState::Created;
        }
        ::close(fd);  // its owner removed it meanwhile: try the file that is there now
        m_fd = -1;
    }
    return MarkerState::Failed;
}

void InstanceMarker::Close()
{
    if (!m_path.isEmpty())
        ::unlink(m_path.constData());  // still locked here, see LocksCurrentFile
    m_path.clear();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

}  // namespace zv
