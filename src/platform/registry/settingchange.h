#pragma once
// The setting-change broadcast. On the device a program that changed the shell's or the
// Messaging component's keys sent every top-level window the setting-change message (26)
// with a parameter (0xF2 for these keys) so that they read the new values. Here the
// broadcast is a change of the device registry itself: a counter, the parameter and the
// sender's process id under HKEY_LOCAL_MACHINE\Software\Zorvane\Device\Shell. Anyone
// who cares (the device shell in zvdevice, a running program) reads the counter, or
// watches registry.db with SettingChangeWatcher and reads it when the file changes.
#include "platform/core/result.h"

#include <cstdint>

namespace zv {

class Registry;

inline constexpr const char *kShellNoticeKeyPath = "Software\\Zorvane\\Device\\Shell";
inline constexpr uint32_t WM_SETTINGCHANGE = 26;
/// The parameter sent after the Messaging shortcut or the sent notice changed.
inline constexpr uint32_t SPI_SETSHORTCUTS = 0xF2;

/// One broadcast as last written.
struct SettingChangeNotice {
    uint32_t count = 0;      // how many broadcasts the device has seen (0: none)
    uint32_t parameter = 0;  // the first parameter of the last one
    uint32_t sender = 0;     // the process id that sent it
};

/// Sends the broadcast: the counter goes up by one (wrapping), with `parameter` and
/// this process's id. A registry that cannot be written answers its failure; nothing
/// else happens then.
Result BroadcastSettingChange(Registry &registry, uint32_t parameter);
/// The last broadcast; all zero when none was ever sent or the key cannot be read.
SettingChangeNotice LastSettingChange(Registry &registry);

}  // namespace zv
