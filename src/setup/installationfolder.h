#pragma once
// Removing an installation folder of Zorvane Text, and only that. The folder named by the
// installer is removed only when:
//   1. it is an absolute path to a real folder, not a symbolic link;
//   2. it is not "/", the home folder or a folder above it;
//   3. it holds the program file "zorvanetext" as a regular file (not a link): a folder
//      without the program's files is not an installation of this program.
// Inside it, nothing is followed: a symbolic link is removed as a link, whatever it
// points to, and the walk never leaves the folder's own tree (every step is made
// relative to an already opened folder, so a folder swapped for a link meanwhile is
// refused, not entered).
#include <QByteArray>

namespace zv {

class InstallationFolder {
public:
    /// The program file whose presence marks an installation.
    static constexpr const char *kProgramFile = "zorvanetext";

    /// True when `path` passes checks 1 to 3 above.
    static bool IsInstallation(const QByteArray &path);
    /// Removes the folder and everything in it when IsInstallation; false (nothing
    /// removed) otherwise, and false when something inside could not be removed (what
    /// could be is gone).
    static bool Remove(const QByteArray &path);
};

}  // namespace zv
