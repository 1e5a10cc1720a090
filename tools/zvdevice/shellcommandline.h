#pragma once
// The device shell's command lines, as the Messaging entry holds them: a program, then
// its arguments. A program path in double quotes may hold blanks ("\"/opt/Zorvane
// Text/zorvanetext\" /MAILLIST"); an unquoted program ends at the first blank. The
// arguments are split at blanks, a double-quoted argument kept whole without its
// quotes. The pieces become an argument list; no shell ever sees them.
#include <QString>
#include <QStringList>

namespace zvdev {

/// The argument list of `commandLine`; empty for a blank line or an unclosed quote
/// (nothing half-read is ever run).
QStringList SplitShellCommandLine(const QString &commandLine);

}  // namespace zvdev
