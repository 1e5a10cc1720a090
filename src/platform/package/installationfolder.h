#pragma once
// Removing an installation of Zorvane Text, and only what the installation put there.
// The folder named by the installer is an installation only when:
//   1. it is an absolute path to a real folder, not a symbolic link;
//   2. it is not "/", the home folder or a folder above it;
//   3. it holds a manifest (installmanifest.h): a folder that lacks one, such as a
//      system folder holding a packaged copy of the program, is not an installation
//      made by the package installer.
// Removal deletes each file the manifest names while its contents are those recorded,
// then the manifest, then the folder when that left it empty. Everything else stays:
// files the installer never put there (a device folder's databases, the user's files,
// subfolders), installed files changed since, and so the folder itself. Nothing is
// followed: every step is made relative to an already opened folder and never through a
// symbolic link, so a folder or file swapped for a link meanwhile is refused.
#include <QByteArray>
#include <QStringList>

namespace zv {

class InstallationFolder {
public:
    /// What a removal did.
    struct Removal {
        bool installation = false;  // checks 1 to 3 held; otherwise nothing was touched
        QStringList removed;        // the installed files deleted
        QStringList changed;        // installed files kept because they were changed since
        QStringList kept;           // every name left in the folder, sorted ("changed" too)
        bool folderRemoved = false;  // the folder was left empty and removed
    };

    /// True when `path` passes checks 1 to 3 above.
    static bool IsInstallation(const QByteArray &path);
    /// The names the installation's manifest records; empty when `path` is no installation.
    static QStringList InstalledFiles(const QByteArray &path);
    /// Removes the installation at `path` as described above. A failed deletion leaves
    /// that file among `kept`.
    static Removal Remove(const QByteArray &path);
};

}  // namespace zv
