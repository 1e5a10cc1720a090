#pragma once
// The device's Messaging shortcut (the shell's run-or-activate entry, programkeys.h) as
// the program and the installer library both read and write it.
#include "platform/core/result.h"

#include <QString>

namespace zv {

class Registry;

/// True when the text names this program: it contains "zorvanetext.exe" or "Zorvane",
/// or a program file named "zorvanetext" (all case-sensitive).
bool NamesThisProgram(const QString &commandLine);
/// True when value "1" of the shortcut key, read with a 510-byte buffer, names this
/// program. A missing key or value, a value of another type or a longer one: false.
bool ShortcutNamesThisProgram(Registry &registry);

/// What writing the shortcut did.
enum class ShortcutWrite {
    KeyMissing,   // the key could not be opened (it is never created): nothing written
    WriteFailed,  // a value could not be written (value "1" may be written already)
    Written,      // both values written
};

/// Opens the existing shortcut key and writes value "1" = `commandLine`, then value
/// "0" = `windowClass` (REG_SZ with terminators); stops at the first failed write.
ShortcutWrite WriteShortcut(Registry &registry, const QString &commandLine, const QString &windowClass);

}  // namespace zv
