#pragma once
// Registry keys that the program and the tools around it (zvdevice, the installer
// library) share: the program keeps its options there, the others write them as the
// device's own programs would. Paths are relative to HKEY_CURRENT_USER.

namespace zv {

inline constexpr const char *kSettingsKeyPath = "Software\\Quendry\\ZorvaneText\\Settings";
inline constexpr const char *kSettingsParentPath = "Software\\Quendry\\ZorvaneText";

}  // namespace zv
