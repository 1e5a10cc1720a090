#pragma once
// A device folder made read-only for this process, the way a user's chmod -w makes it:
// write permission taken from the folder (and, when asked, from its files). Root
// passes over permission bits, and CI runs as root, so while the object lives the
// calling thread also gives up the capabilities that let it do so (CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH, CAP_FOWNER) from its effective set. Threads it starts meanwhile
// inherit that; threads started before keep theirs. Everything is put back at the end.
#include "filepermissionsheld.h"

#include <QString>
#include <optional>

namespace zvtest {

class ReadOnlyFolder {
public:
    /// Takes write permission from `folder` (and from every file in it with `files`).
    ReadOnlyFolder(const QString &folder, bool files);
    /// Gives the permissions and capabilities back.
    ~ReadOnlyFolder();
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    /// True when this process really cannot create a file in the folder now (checked
    /// by trying): a test that sees false cannot show read-only behaviour here.
    bool Holds() const;

private:
    QString m_folder;
    bool m_files;
    std::optional<FilePermissionsHeld> m_held;  // the thread's powers over permissions, lowered
};

}  // namespace zvtest
