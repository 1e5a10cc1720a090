#include "platform/instance/instancemarker.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace zv {

InstanceMarker::~InstanceMarker() { Close(); }

QString InstanceMarker::LockPath(const DeviceFolder &device, const QString &name)
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QLatin1Char('/') + device.ScopeName(name) + QLatin1String(".lock");
}

MarkerState InstanceMarker::Create(const DeviceFolder &device, const QString &name,
                                   FaultPlan *faults)
{
    Close();
    if (faults && Failed(faults->Check("Instance.CreateMarker")))
        return MarkerState::Failed;
    const QByteArray path = QFile::encodeName(LockPath(device, name));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return MarkerState::Failed;
    m_fd = fd;  // held either way, as the device keeps a handle to an existing event
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return MarkerState::Created;
    return errno == EWOULDBLOCK ? MarkerState::AlreadyExists : MarkerState::Failed;
}

void InstanceMarker::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

}  // namespace zv
