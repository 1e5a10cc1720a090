#pragma once
// libsetupzv: the four entry points the device's package installer calls around
// installing and removing Zorvane Text, with C linkage and exactly these names. Paths are
// bytes as the file system has them. The device is the one in $ZORVANE_DEVICE (the
// installer sets it), else the default device. Every entry point returns 0: go on
// (init) or all done (exit), whatever happened; registry failures are silent.
#include <cstdint>

extern "C" {

/// Writes ZVKEEPINFO = 1 in the settings key (creating it): an installation is under way.
int Install_Init(void *parentWindow, int firstCall, int previouslyInstalled, const char *installDir);
/// Writes ZVKEEPINFO = 0: the installation has finished.
int Install_Exit(void *parentWindow, const char *installDir, uint16_t failedDirs, uint16_t failedFiles,
                 uint16_t failedRegKeys, uint16_t failedRegValues, uint16_t failedShortcuts);
/// ZVKEEPINFO not 0: does nothing (the removal is part of an over-install). Otherwise
/// deletes from `installDir` the files its manifest records while they are unchanged,
/// then the folder when that left it empty (everything else stays; a folder without a
/// manifest is left alone, see platform/package/installationfolder.h), deletes the
/// program key with the settings, and points the Messaging entry back at the system's
/// program when it points here (with the setting-change broadcast).
int Uninstall_Init(void *parentWindow, const char *installDir);
/// Does nothing.
int Uninstall_Exit(void *parentWindow);

using InstallInitHook = int (*)(void *, int, int, const char *);
using InstallExitHook = int (*)(void *, const char *, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t);
using UninstallInitHook = int (*)(void *, const char *);
using UninstallExitHook = int (*)(void *);
}
