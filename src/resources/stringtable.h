#pragma once
// The program's string table: every user-visible text by its number.
#include <QString>

namespace zv {

/// Told once at start-up on a device that can only be read, and when a change is refused there.
inline constexpr int IDS_READ_ONLY_DEVICE = 100;

/// The text of string `id`; an empty string when the table has no such entry.
QString LoadResourceString(int id);
/// True when the table holds string `id`.
bool HasResourceString(int id);

}  // namespace zv
