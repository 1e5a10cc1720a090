/*
 * Locates a device's folder and derives every per-device path from it. Resolve picks the folder by
 * precedence, Ensure creates it on demand, and the path and scope-name helpers only join or hash
 * the stored absolute path, so they work whether or not the folder exists.
 */
#include "platform/core/devicefolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

DeviceFolder::DeviceFolder(QString path)
    : m_path(QFileInfo(path).absoluteFilePath())
{
}

DeviceFolder DeviceFolder::Resolve(const QStringList &arguments)
{
    // The environment variable overrides any command-line option; an empty value counts as unset.
    const QByteArray env = qgetenv("ZORVANE_DEVICE");
    if (!env.isEmpty())
        return DeviceFolder(QString::fromLocal8Bit(env));
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("--device") && i + 1 < arguments.size())
            return DeviceFolder(arguments.at(i + 1));
        if (arg.startsWith(QLatin1String("--device=")))
            return DeviceFolder(arg.mid(9));
    }
    QString base = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    if (base.isEmpty())
        base = QDir::homePath() + QLatin1String("/.local/share");
    return DeviceFolder(base + QLatin1String("/zorvane-text"));
}

bool DeviceFolder::Ensure() const
{
    if (m_path.isEmpty())
        return false;
    QDir dir(m_path);
    if (dir.exists())
        return true;
    // mkpath also makes missing parents with the default mode; only the last folder is set to
    // 0700.
    if (!QDir().mkpath(m_path))
        return false;
    ::chmod(QFile::encodeName(m_path).constData(), 0700);
    return true;
}

QString DeviceFolder::FilePath(const QString &name) const
{
    return m_path + QLatin1Char('/') + name;
}

QString DeviceFolder::RegistryPath() const
{
    return FilePath(QLatin1String(kRegistryFileName));
}

QString DeviceFolder::StorePath() const
{
    return FilePath(QLatin1String(kStoreFileName));
}

QString DeviceFolder::VolumePath() const
{
    return FilePath(QLatin1String(kVolumeFileName));
}

QString DeviceFolder::ScopeName(const QString &object) const
{
    // First 12 hex digits of the path's SHA-1; object "lock" gives zv-lock- followed by them.
    const QByteArray digest =
        QCryptographicHash::hash(m_path.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("zv-%1-%2").arg(object, QString::fromLatin1(digest));
}

bool CreatePrivateFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // Without O_EXCL an existing file is opened as is and keeps its mode; 0600 applies only to a
    // file made here.
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

}  // namespace zv
