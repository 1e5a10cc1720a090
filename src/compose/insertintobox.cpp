/*
 * Inserts text at the caret through a text cursor so that the box's undo still works. In emoticon
 * mode the text is padded with blanks.
 */
#include "compose/insertintobox.h"

#include "render/dialoglists.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace zv {

void InsertIntoBox(QPlainTextEdit &box, const QString &text, bool emoticonMode)
{
    if (text.isEmpty())
        return;
    const QString old = box.toPlainText();
    // The caret is clamped to 0..size.
    const int caret = qBound(0, CaretCharacterIndex(box), int(old.size()));
    const QString before = old.left(caret);
    QString inserted = text;
    if (emoticonMode) {
        // For example, before = "hi" and text ":)" insert " :) "; after a blank, only ":) " is
        // inserted.
        if (!before.isEmpty() && !before.endsWith(QLatin1Char(' ')))
            inserted.prepend(QLatin1Char(' '));
        inserted.append(QLatin1Char(' '));
    }
    // Typed in at the caret, so that the box's undo keeps working.
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(caret);
    cursor.insertText(inserted);
    box.setTextCursor(cursor);
}

}  // namespace zv
