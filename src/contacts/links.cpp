/*
 * Classifies a word as a phone number, e-mail address or web address by character tests alone:
 * EndOfDigitRun finds digit runs, AllIn checks every character against an allowed set, and
 * ClassifyWord tries the three tests in that order.
 */
#include "contacts/links.h"

#include <iterator>

namespace zv {

static bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

static bool AllIn(QStringView part, QLatin1StringView allowed)
{
    for (const QChar c : part) {
        if (!allowed.contains(c))
            return false;
    }
    return true;
}

// Index just after the first run of `length` consecutive digits at or after `from`;
// -1 when there is none.
static qsizetype EndOfDigitRun(const QString &word, qsizetype from, int length)
{
    int run = 0;
    for (qsizetype i = from; i < word.size(); ++i) {
        run = IsDigit(word.at(i)) ? run + 1 : 0;
        if (run == length)
            return i + 1;
    }
    return -1;
}

bool IsPhoneNumber(const QString &word)
{
    // Example: in "555-1234" the three-digit run ends at index 3, and the search for four digits
    // starts there and finds "1234". "12345678" also fits, because its four-digit run begins right
    // after the first three digits.
    const qsizetype afterThree = EndOfDigitRun(word, 0, 3);
    return afterThree >= 0 && EndOfDigitRun(word, afterThree, 4) >= 0;
}

static constexpr QLatin1StringView kEmailCharacters(
    "1234567890-_.^~abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
static constexpr QLatin1StringView kWebCharacters(
    ".1234567890-abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ:/?&=_");
static constexpr const char *kWebParts[] = {"www", ".com", "http", ".net", ".org", ".edu", ".biz",
                                            ".co.uk", ".info", ".mobi", ".tv", ".us", ".eu", ".de",
                                            ".cc", ".cn", ".name", ".ws", ".bz"};

bool IsEmailAddress(const QString &word)
{
    const qsizetype at = word.indexOf(QLatin1Char('@'));
    const qsizetype dot = word.lastIndexOf(QLatin1Char('.'));
    if (at < 0 || dot < 0)
        return false;
    if (dot == at || dot == at + 1 || dot == word.size() - 1)
        return false;
    const QStringView view(word);
    const QStringView local = view.left(at);
    const QStringView domain = dot > at + 1 ? view.mid(at + 1, dot - at - 1) : QStringView();
    const QStringView suffix = view.mid(dot);  // holds the "@" when the dot stands before it
    return AllIn(local, kEmailCharacters) && AllIn(domain, kEmailCharacters) &&
           AllIn(suffix, kEmailCharacters);
}

bool IsWebAddress(const QString &word)
{
    const qsizetype first = word.indexOf(QLatin1Char('.'));
    if (first < 0)
        return false;
    const qsizetype next = first + 1 < word.size() ? word.indexOf(QLatin1Char('.'), first + 1) : -1;
    // A second dot right after the first one, or one character later, means a double dot or a
    // one-character label.
    if (next == first + 1 || next == first + 2)
        return false;
    // first >= size - 2 rejects a word whose first dot is among its last two characters, such as
    // "a.b".
    if (word.endsWith(QLatin1Char('.')) || first >= word.size() - 2)
        return false;
    if (!AllIn(word, kWebCharacters))
        return false;
    for (const char *part : kWebParts) {
        if (word.contains(QLatin1StringView(part)))
            return true;
    }
    return false;
}

LinkKind ClassifyWord(const QString &word)
{
    if (IsPhoneNumber(word))
        return LINK_PHONE;
    if (IsEmailAddress(word))
        return LINK_EMAIL;
    if (IsWebAddress(word))
        return LINK_WEB;
    return LINK_NONE;
}

}  // namespace zv
