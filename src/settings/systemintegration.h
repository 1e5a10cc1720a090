#pragma once
// The two options kept in the device's system registry rather than in our settings
// key: whether the system's Messaging entry starts this program, and whether the
// system shows its notice after a message is sent.
#include <QString>

namespace zv {

class Registry;

inline constexpr const char *kShortcutKeyPath = "Software\\Microsoft\\Shell\\RAI\\:MSINBOX";
inline constexpr const char *kSentNoticeKeyPath = "Software\\Microsoft\\Inbox\\Settings";

/// True when value "1" of the Messaging shortcut key (read with a 510-byte buffer)
/// names this program ("zorvanetext.exe" or "Zorvane" in it). A missing key or value,
/// a value of another type or a longer one: false.
bool ShortcutPointsHere(Registry &registry);
/// False only when SMSNoSentMsg (DWORD) reads as 1; a missing key, value or a bad value
/// means the system shows its notice: true.
bool SentNoticeOn(Registry &registry);

}  // namespace zv
