#pragma once
// What the long-running zvdevice commands print as they go: one line at a time,
// flushed at once, so a test or a terminal reading the pipe sees each line as it comes.
#include <QString>

namespace zvdev {

/// Writes `line` and a line break to standard output in UTF-8 and flushes.
void PrintLine(const QString &line);

}  // namespace zvdev
