#include "contacts/addresstext.h"

namespace zv {
namespace {

QString RemoveAll(QString text, const char *characters)
{
    for (const char *c = characters; *c; ++c)
        text.remove(QLatin1Char(*c));
    return text;
}

// Positions of the first double quote and the next one after it, when the first is
// not the text's last character; false when there are not two such quotes.
bool FindQuotePair(const QString &text, qsizetype &first, qsizetype &second)
{
    first = text.indexOf(QLatin1Char('"'));
    if (first < 0 || first == text.size() - 1)
        return false;
    second = text.indexOf(QLatin1Char('"'), first + 1);
    return second >= 0;
}

}  // namespace

QString TrimLeading(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size() && text.at(start).isSpace())
        ++start;
    return text.mid(start);
}

QString UnquoteText(const QString &text)
{
    QString result = TrimLeading(text);
    if (result.size() > 2 && result.startsWith(QLatin1Char('"'))
        && result.endsWith(QLatin1Char('"')))
        result = result.mid(1, result.size() - 2);
    return result;
}

QString AddressPart(const QString &text)
{
    QString result = text;
    qsizetype first = 0;
    qsizetype second = 0;
    if (FindQuotePair(result, first, second))
        result.remove(first, second - first + 1);
    return RemoveAll(TrimLeading(result), "<>\r\n");
}

QString NamePart(const QString &text)
{
    QString result = text;
    qsizetype first = 0;
    qsizetype second = 0;
    if (FindQuotePair(result, first, second))
        result = result.mid(first + 1, second - first - 1);
    return RemoveAll(TrimLeading(result), "\r\n");
}

}  // namespace zv
