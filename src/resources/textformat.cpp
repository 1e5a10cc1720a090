/*
 * Walks the format once, copying each character and replacing %s and %d with the arguments in the
 * order given and %% with a single %. The arguments are copied into a vector so each placeholder
 * can index them, and a % at the very end is copied as it is.
 */
#include "resources/textformat.h"

#include <vector>

namespace zv {

QString FormatText(const QString &format, std::initializer_list<QVariant> arguments)
{
    const std::vector<QVariant> args(arguments);
    std::size_t next = 0;
    QString out;
    out.reserve(format.size() + 16);
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%') || i + 1 >= format.size()) {
            out.append(c);
            continue;
        }
        const QChar kind = format.at(i + 1);
        if (kind == QLatin1Char('%')) {
            out.append(QLatin1Char('%'));
            ++i;
        } else if (kind == QLatin1Char('s') || kind == QLatin1Char('d')) {
            if (next < args.size()) {
                const QVariant &arg = args[next];
                out.append(kind == QLatin1Char('d') ? QString::number(arg.toLongLong()) : arg.toString());
            }
            // The counter moves on even when no argument is left, so "%d/%d" with the one argument
            // 5 gives "5/".
            ++next;
            ++i;
        } else {
            out.append(c);
        }
    }
    return out;
}

}  // namespace zv
