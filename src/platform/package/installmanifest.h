#pragma once
// The record an installation keeps of what the package installer put into its folder:
// the file "zvinstall.manifest" in that folder, naming each installed file with the
// SHA-256 of its contents as installed. A removal deletes exactly those files while they
// are unchanged (installationfolder.h); whatever else the folder holds is never
// touched, because nothing recorded it.
//
// Format (UTF-8 text, one entry per line):
//   zorvane-text install manifest 1
//   <64 lower-case hex digits> <name>
// A name is a plain file name of the folder: not empty, not "." or "..", without "/" and
// without a line break; the manifest never names itself. A file that does not read
// exactly so is not a manifest, and a folder without one is no installation.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

namespace zv {

class InstallManifest {
public:
    /// The manifest's file name in the installation folder.
    static constexpr const char *kFileName = "zvinstall.manifest";

    /// One installed file.
    struct Entry {
        QString name;       // the file's name in the folder
        QByteArray sha256;  // SHA-256 of its contents as installed (32 bytes)
    };

    /// Records `names`, files the installer has just put into `dir`, with their contents
    /// now; an earlier manifest's entries for other files are kept while those files are
    /// still unchanged (a file of an older package stays recorded), the others dropped.
    /// The manifest is replaced whole or not at all. False with `error` when a name is
    /// not a plain file name, a file is not a regular file or cannot be read, or the
    /// manifest cannot be written (the earlier one then stays).
    static bool Record(const QString &dir, const QStringList &names, QString *error);
    /// The entries of the manifest in the open folder `folderFd`; false (no entries) when
    /// there is none, it is not a regular file (a link is not followed) or it is malformed.
    static bool Read(int folderFd, std::vector<Entry> *entries);
    /// SHA-256 of the regular file `name` in the open folder `folderFd`, never following a
    /// link; empty when it is missing, not a regular file or cannot be read.
    static QByteArray HashOf(int folderFd, const QString &name);
    /// True when `name` may stand in a manifest (see the format above).
    static bool IsPlainName(const QString &name);
};

}  // namespace zv
