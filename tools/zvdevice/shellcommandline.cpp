/*
 * Splits a command line into arguments at unquoted blanks and tabs; a double quote toggles a
 * quoted span and is dropped, so a"b c"d gives the single argument ab cd.
 */
#include "shellcommandline.h"

namespace zvdev {

QStringList SplitShellCommandLine(const QString &commandLine)
{
    QStringList argv;
    QString current;
    bool inQuotes = false;
    bool hasWord = false;
    for (const QChar c : commandLine) {
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
            hasWord = true;  // "" is an empty argument
            continue;
        }
        if (!inQuotes && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (hasWord)
                argv.append(current);
            current.clear();
            hasWord = false;
            continue;
        }
        current.append(c);
        hasWord = true;
    }
    // An unclosed quote discards everything already split, so nothing half-read is returned.
    if (inQuotes)
        return {};
    if (hasWord)
        argv.append(current);
    return argv;
}

}  // namespace zvdev
