#include "platform/package/installationfolder.h"

#include "platform/package/installmanifest.h"

#include <QDir>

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
// opened parent (the folder is removed relative to it), `entries` the manifest's.
int OpenInstallation(const QByteArray &path, int *parentFd, QByteArray *name,
                     std::vector<InstallManifest::Entry> *entries)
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
    if (fd >= 0 && InstallManifest::Read(fd, entries))
        return fd;
    if (fd >= 0)
        close(fd);
    close(*parentFd);
    *parentFd = -1;
    return -1;
}

// The names left in the open folder, sorted.
QStringList NamesIn(int folderFd)
{
    QStringList names;
    const int fd = openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = fd < 0 ? nullptr : fdopendir(fd);
    if (!dir) {
        if (fd >= 0)
            close(fd);
        return names;
    }
    while (dirent *entry = readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.append(QFile::decodeName(entry->d_name));
    }
    closedir(dir);
    names.sort();
    return names;
}

// An installation opened by OpenInstallation, its folders closed when it goes.
struct OpenedInstallation {
    explicit OpenedInstallation(const QByteArray &path) : fd(OpenInstallation(path, &parentFd, &name, &entries)) {}
    ~OpenedInstallation()
    {
        if (fd >= 0)
            close(fd);
        if (parentFd >= 0)
            close(parentFd);
    }
    OpenedInstallation(const OpenedInstallation &) = delete;
    OpenedInstallation &operator=(const OpenedInstallation &) = delete;

    int parentFd = -1;                             // the folder above it
    QByteArray name;                               // its name in that folder
    std::vector<InstallManifest::Entry> entries;   // what its manifest records
    int fd = -1;                                   // the folder itself; -1 when no installation
};

}  // namespace

bool InstallationFolder::IsInstallation(const QByteArray &path)
{
    return OpenedInstallation(path).fd >= 0;
}

QStringList InstallationFolder::InstalledFiles(const QByteArray &path)
{
    const OpenedInstallation installation(path);
    QStringList names;
    for (const InstallManifest::Entry &entry : installation.entries)
        names.append(entry.name);
    return names;
}

InstallationFolder::Removal InstallationFolder::Remove(const QByteArray &path)
{
    Removal removal;
    const OpenedInstallation installation(path);
    const int fd = installation.fd;
    if (fd < 0)
        return removal;
    removal.installation = true;
    for (const InstallManifest::Entry &entry : installation.entries) {
        const QByteArray hash = InstallManifest::HashOf(fd, entry.name);
        if (hash.isEmpty())
            continue;  // gone already, or no longer a file: nothing of ours to delete
        if (hash != entry.sha256) {
            removal.changed.append(entry.name);
            continue;
        }
        if (unlinkat(fd, QFile::encodeName(entry.name).constData(), 0) == 0)
            removal.removed.append(entry.name);
    }
    unlinkat(fd, InstallManifest::kFileName, 0);
    removal.kept = NamesIn(fd);
    if (removal.kept.isEmpty())
        removal.folderRemoved = unlinkat(installation.parentFd, installation.name.constData(), AT_REMOVEDIR) == 0;
    return removal;
}

}  // namespace zv
