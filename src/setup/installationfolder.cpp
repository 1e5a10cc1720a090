#include "setup/installationfolder.h"

#include <QDir>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {
namespace {

// The canonical form of a path that exists; empty when it cannot be resolved.
QByteArray RealPath(const QByteArray &path)
{
    char resolved[PATH_MAX];
    return realpath(path.constData(), resolved) ? QByteArray(resolved) : QByteArray();
}

// True for "/", the home folder and every folder above it.
bool IsProtected(const QByteArray &real)
{
    if (real == "/")
        return true;
    const QByteArray home = RealPath(QFile::encodeName(QDir::homePath()));
    return !home.isEmpty() && (home == real || home.startsWith(real + '/'));
}

// Opens the folder itself without following a link at its last step.
int OpenFolder(int parentFd, const char *name)
{
    return openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool HoldsProgramFile(int folderFd)
{
    struct stat st;
    return fstatat(folderFd, InstallationFolder::kProgramFile, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode);
}

// Empties the open folder `fd` (which it closes): files and links are unlinked, folders
// emptied the same way and removed.
bool EmptyFolder(int fd)
{
    DIR *dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return false;
    }
    bool ok = true;
    while (dirent *entry = readdir(dir)) {
        const char *name = entry->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        struct stat st;
        if (fstatat(dirfd(dir), name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            continue;
        }
        if (S_ISDIR(st.st_mode)) {
            const int child = OpenFolder(dirfd(dir), name);
            ok = child >= 0 && EmptyFolder(child) && ok;
            ok = unlinkat(dirfd(dir), name, AT_REMOVEDIR) == 0 && ok;
        } else {
            ok = unlinkat(dirfd(dir), name, 0) == 0 && ok;
        }
    }
    closedir(dir);
    return ok;
}

// Splits an absolute, cleaned path into its parent and last name; false for "/".
bool SplitPath(const QByteArray &path, QByteArray *parent, QByteArray *name)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0 || slash == path.size() - 1)
        return false;
    *parent = slash == 0 ? QByteArray("/") : path.left(slash);
    *name = path.mid(slash + 1);
    return true;
}

// The opened folder when `path` passes every check; -1 otherwise. `parentFd` gets the
// opened parent (the folder is removed relative to it).
int OpenInstallation(const QByteArray &path, int *parentFd, QByteArray *name)
{
    *parentFd = -1;
    if (!path.startsWith('/'))
        return -1;
    const QByteArray clean = QFile::encodeName(QDir::cleanPath(QFile::decodeName(path)));
    QByteArray parent;
    if (!SplitPath(clean, &parent, name) || *name == ".." || *name == ".")
        return -1;
    struct stat st;
    if (lstat(clean.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return -1;
    const QByteArray real = RealPath(clean);
    if (real.isEmpty() || IsProtected(real))
        return -1;
    *parentFd = open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (*parentFd < 0)
        return -1;
    const int fd = OpenFolder(*parentFd, name->constData());
    if (fd >= 0 && HoldsProgramFile(fd))
        return fd;
    if (fd >= 0)
        close(fd);
    close(*parentFd);
    *parentFd = -1;
    return -1;
}

}  // namespace

bool InstallationFolder::IsInstallation(const QByteArray &path)
{
    int parentFd = -1;
    QByteArray name;
    const int fd = OpenInstallation(path, &parentFd, &name);
    if (fd < 0)
        return false;
    close(fd);
    close(parentFd);
    return true;
}

bool InstallationFolder::Remove(const QByteArray &path)
{
    int parentFd = -1;
    QByteArray name;
    const int fd = OpenInstallation(path, &parentFd, &name);
    if (fd < 0)
        return false;
    bool ok = EmptyFolder(fd);
    ok = unlinkat(parentFd, name.constData(), AT_REMOVEDIR) == 0 && ok;
    close(parentFd);
    return ok;
}

}  // namespace zv
