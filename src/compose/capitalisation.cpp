#include "compose/capitalisation.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace zv {

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\r' || c == u'\n'; }

bool IsAsciiLetter(QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// The text before `caret` with every line break ("\r\n", a lone "\n" or a lone "\r")
// written as the pair "\r\n", so that the rules below count characters as a phone's
// edit box does.
QString TextBeforeCaret(const QString &text, int caret)
{
    QString before;
    before.reserve(caret + 8);
    for (int k = 0; k < caret; ++k) {
        const QChar c = text.at(k);
        if (c == u'\r' || c == u'\n') {
            before += QStringLiteral("\r\n");
            if (c == u'\r' && k + 1 < caret && text.at(k + 1) == u'\n')
                ++k;
            continue;
        }
        before += c;
    }
    return before;
}

}  // namespace

bool ShouldCapitalise(const QString &text, int caret)
{
    if (text.isEmpty())
        return true;
    if (caret < 0 || caret > text.size())
        return false;
    const QString t = TextBeforeCaret(text, caret);
    const qsizetype i = t.size();
    if (i == 0)
        return true;
    if (i == 1)
        return false;
    if (!IsBlank(t.at(i - 1)))
        return false;
    const QChar beforeBlank = t.at(i - 2);
    if (beforeBlank == u'.')
        return true;
    if (!IsBlank(beforeBlank))
        return false;
    if (i == 2)
        return false;
    const QChar third = t.at(i - 3);
    return third == u'.' || third == u'\r' || third == u'\n';
}

bool ShouldCapitalise(const QPlainTextEdit &box)
{
    return ShouldCapitalise(box.toPlainText(), box.textCursor().selectionStart());
}

QChar AutoCapitalise(QChar typed, const QString &text, int caret, bool autoCaps)
{
    if (!autoCaps || !IsAsciiLetter(typed))
        return typed;
    if (!text.isEmpty() && !ShouldCapitalise(text, caret))
        return typed;
    return typed.isLower() ? typed.toUpper() : typed.toLower();
}

}  // namespace zv
