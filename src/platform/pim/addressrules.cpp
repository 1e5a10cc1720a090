/*
 * Implements the matching rule twice: once on raw texts, and once on PreparedAddress values whose
 * digits and e-mail test were worked out ahead. Both overloads must give the same answer, so a
 * change to one belongs in the other.
 */
#include "platform/pim/addressrules.h"

namespace zv {

QString DigitsOnly(const QString &text)
{
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits;
}

bool LooksLikeEmail(const QString &text)
{
    return text.contains(QLatin1Char('@')) && text.contains(QLatin1Char('.'));
}

static bool OneContainsTheOther(const QString &a, const QString &b)
{
    // Example: in a phone field, "555-1234" and "+1 555 1234" become "5551234" and "15551234". The
    // longer contains the shorter, so they match, while "911" (3 digits) matches nothing.
    if (a.size() < 4 || b.size() < 4)
        return false;
    if (a.size() >= b.size())
        return a.contains(b, Qt::CaseSensitive);
    return b.contains(a, Qt::CaseSensitive);
}

bool AddressesMatch(const QString &a, const QString &b, bool phoneField)
{
    if (phoneField && !LooksLikeEmail(a) && !LooksLikeEmail(b))
        return OneContainsTheOther(DigitsOnly(a), DigitsOnly(b));
    return OneContainsTheOther(a, b);
}

PreparedAddress PrepareAddress(const QString &text)
{
    return PreparedAddress{text, DigitsOnly(text), LooksLikeEmail(text)};
}

bool AddressesMatch(const PreparedAddress &a, const PreparedAddress &b, bool phoneField)
{
    if (phoneField && !a.email && !b.email)
        return OneContainsTheOther(a.digits, b.digits);
    return OneContainsTheOther(a.text, b.text);
}

}  // namespace zv
