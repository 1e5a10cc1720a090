/*
 * Copies the text one character at a time and turns each line break into one space, so the result
 * is never longer than the input.
 */
#include "compose/onelinetext.h"

namespace zv {

namespace {

bool IsLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

}  // namespace

QString OneLineText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!IsLineBreak(c)) {
            out.append(c);
            continue;
        }
        // Skipping the LF here makes "a\r\nb" come out as the three characters "a b", not four.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;  // CR LF is one break
        out.append(QLatin1Char(' '));
    }
    return out;
}

}  // namespace zv
