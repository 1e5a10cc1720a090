/*
 * Writes each line to standard output as UTF-8 plus a newline, flushing at once.
 */
#include "lineoutput.h"

#include <cstdio>

namespace zvdev {

void PrintLine(const QString &line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace zvdev
