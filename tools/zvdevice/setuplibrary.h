#pragma once
// The installer library of a package (libsetupzv.so), loaded the way the device's
// package installer loads it: dlopen, then the four entry points by name.
#include "setup/setuphooks.h"

#include <QString>

namespace zvdev {

class SetupLibrary {
public:
    SetupLibrary() = default;
    ~SetupLibrary();
    SetupLibrary(const SetupLibrary &) = delete;
    SetupLibrary &operator=(const SetupLibrary &) = delete;

    /// Loads `path` (a file path; never looked up elsewhere) and finds the four entry
    /// points. False with `error` when the file cannot be loaded or lacks one of them.
    bool Load(const QString &path, QString *error);

    InstallInitHook installInit = nullptr;
    InstallExitHook installExit = nullptr;
    UninstallInitHook uninstallInit = nullptr;
    UninstallExitHook uninstallExit = nullptr;

private:
    void *m_handle = nullptr;  // dlopen's handle, null when not loaded
};

}  // namespace zvdev
