#pragma once
// Registry keys that the program and the tools around it (zvdevice, the installer
// library) share: the program keeps its options there, the others write them as the
// device's own programs would. Paths are relative to HKEY_CURRENT_USER unless said.

namespace zv {

inline constexpr const char *kSettingsKeyPath = "Software\\Quendry\\ZorvaneText\\Settings";
inline constexpr const char *kSettingsParentPath = "Software\\Quendry\\ZorvaneText";

// The device's own settings, under HKEY_LOCAL_MACHINE: the messaging system reads the
// transport it hands texts to ("instant" or "refuse") from the value Transport.
inline constexpr const char *kMessagingKeyPath = "Software\\Zorvane\\Device\\Messaging";
inline constexpr const char *kMessagingTransportValue = "Transport";

}  // namespace zv
