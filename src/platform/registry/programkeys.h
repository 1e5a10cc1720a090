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

// The device shell's run-or-activate entry for the Messaging key (HKEY_LOCAL_MACHINE):
// value "1" the command line it runs, value "0" the window class it activates; the
// system's own values are "tmail.exe" and "TMAIL".
inline constexpr const char *kShortcutKeyPath = "Software\\Microsoft\\Shell\\RAI\\:MSINBOX";
inline constexpr const char *kShortcutCommandValue = "1";
inline constexpr const char *kShortcutClassValue = "0";
inline constexpr const char *kSystemShortcutCommand = "tmail.exe";
inline constexpr const char *kSystemShortcutClass = "TMAIL";
// The system Messaging component's settings (HKEY_LOCAL_MACHINE): SMSNoSentMsg = 1 turns
// its notice after a sent text off.
inline constexpr const char *kSentNoticeKeyPath = "Software\\Microsoft\\Inbox\\Settings";
inline constexpr const char *kSentNoticeValue = "SMSNoSentMsg";
// The value read with a buffer of 510 bytes (255 wide characters with the terminator)
// by everything that asks whether the shortcut points to the program.
inline constexpr int kShortcutReadBytes = 510;

}  // namespace zv
