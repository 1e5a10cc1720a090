/*
 * Finds a runtime folder only this user can enter: $XDG_RUNTIME_DIR when it passes
 * IsPrivateFolder, else a per-user folder under the temp path, created with mode 0700 and then
 * checked the same way.
 */
#include "platform/core/runtimefolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {
namespace {

// A real folder (not a link), owned by this user, that no one else may read, write
// or enter.
bool IsPrivateFolder(const QString &path, QString *problem)
{
    struct stat info {};
    // lstat, not stat, so a symbolic link is judged as itself and fails the folder check instead
    // of being followed to its target.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        *problem = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(::strerror(errno)));
        return false;
    }
    if (!S_ISDIR(info.st_mode)) {
        *problem = QStringLiteral("%1 is not a folder").arg(path);
        return false;
    }
    if (info.st_uid != ::getuid()) {
        *problem = QStringLiteral("%1 belongs to another user").arg(path);
        return false;
    }
    // Any group or other permission bit rejects the folder: 0700 passes, 0750 and 0701 do not.
    if ((info.st_mode & 077) != 0) {
        *problem = QStringLiteral("%1 is open to other users (mode %2)").arg(path).arg(info.st_mode & 0777, 0, 8);
        return false;
    }
    return true;
}

}  // namespace

QString PrivateRuntimeFolder(QString *problem)
{
    QString why;
    const QString xdg = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg) && IsPrivateFolder(xdg, &why))
        return QDir::cleanPath(xdg);
    const QString own = QDir::tempPath() + QStringLiteral("/zorvane-text-%1").arg(::getuid());
    const QByteArray native = QFile::encodeName(own);
    // EEXIST is let through, so a folder that is already there, made by anyone, still has to pass
    // IsPrivateFolder.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        why = QStringLiteral("cannot create %1: %2").arg(own, QString::fromLocal8Bit(::strerror(errno)));
    } else if (IsPrivateFolder(own, &why)) {
        return own;
    }
    // When this is reached, `why` holds the reason the temp-path folder failed.
    if (problem)
        *problem = why;
    return {};
}

}  // namespace zv
