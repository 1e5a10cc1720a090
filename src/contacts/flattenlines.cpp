#include "contacts/flattenlines.h"

#include <algorithm>

namespace zv {

void FlattenLines(QString &text, LineBreaks breaks)
{
    const bool lines = breaks == LineBreaks::ToSpaces;
    // Only a text that holds one of the characters is detached from its shared buffer.
    const auto replaced = [lines](QChar c) {
        return c == QChar(0x01) || (lines && (c == QLatin1Char('\r') || c == QLatin1Char('\n')));
    };
    if (std::none_of(text.cbegin(), text.cend(), replaced))
        return;
    for (QChar &c : text) {
        if (replaced(c))
            c = QLatin1Char(' ');
    }
}

}  // namespace zv
