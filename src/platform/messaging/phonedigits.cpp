/*
 * Compares phone numbers by their digit sequences alone: each digit is rewritten as its ASCII
 * digit by value, and the comparison needs a non-empty match.
 */
#include "platform/messaging/phonedigits.h"

namespace zv {

static QString Digits(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits.append(QChar(u'0' + c.digitValue()));
    }
    return digits;
}

bool SameDigits(const QString &first, const QString &second)
{
    const QString a = Digits(first);
    return !a.isEmpty() && a == Digits(second);
}

}  // namespace zv
