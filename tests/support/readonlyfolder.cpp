/*
 * Takes write permission from a folder, and optionally from its files, with chmod, then lowers the
 * thread's capabilities through FilePermissionsHeld. The destructor raises them again before it
 * puts the write bits back.
 */
#include "readonlyfolder.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zvtest {
namespace {

void SetWritable(const QString &path, bool writable)
{
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    // Symbolic links are skipped, because chmod would change their target.
    if (::lstat(native.constData(), &info) != 0 || S_ISLNK(info.st_mode))
        return;
    // Removing clears the owner, group and other write bits, while restoring adds the owner's bit
    // only. The 07777 mask keeps the permission bits and drops the file type.
    const mode_t mode = writable ? (info.st_mode | S_IWUSR) : (info.st_mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH));
    ::chmod(native.constData(), mode & 07777);
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(const QString &folder, bool files) : m_folder(folder), m_files(files)
{
    if (m_files) {
        for (const QString &name : QDir(m_folder).entryList(QDir::Files | QDir::Hidden))
            SetWritable(m_folder + QLatin1Char('/') + name, false);
    }
    SetWritable(m_folder, false);
    // Lowered only after the chmod calls, which may need those capabilities.
    m_held.emplace();
}

ReadOnlyFolder::~ReadOnlyFolder()
{
    // The capabilities come back first, because the chmod calls below may need them.
    m_held.reset();
    SetWritable(m_folder, true);
    if (m_files) {
        for (const QString &name : QDir(m_folder).entryList(QDir::Files | QDir::Hidden))
            SetWritable(m_folder + QLatin1Char('/') + name, true);
    }
}

bool ReadOnlyFolder::Holds() const
{
    const QByteArray probe = QFile::encodeName(m_folder + QStringLiteral("/.zvtest-probe"));
    // O_EXCL leaves an existing file untouched. Any failure to create the file, not only a
    // permission error, counts as holding.
    const int fd = ::open(probe.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return true;
    ::close(fd);
    ::unlink(probe.constData());
    return false;
}

}  // namespace zvtest
