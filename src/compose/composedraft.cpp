#include "compose/composedraft.h"

#include "compose/composebox.h"

#include <QTextCursor>
#include <algorithm>

namespace zv {

ComposeDraft ComposeDraft::Of(const ComposeBox &box)
{
    return ComposeDraft{box.toPlainText(), box.textCursor().position()};
}

void ComposeDraft::PutInto(ComposeBox &box, const QString &front) const
{
    int caret = box.textCursor().position();
    if (!text.isEmpty()) {
        box.setPlainText(text);
        caret = std::clamp(this->caret, 0, int(text.size()));
    }
    // Two texts meeting word to word are kept apart by a blank.
    QString inserted = front;
    const QString held = box.toPlainText();
    if (!inserted.isEmpty() && !inserted.back().isSpace() && !held.isEmpty() && !held.front().isSpace())
        inserted.append(QLatin1Char(' '));
    // Measured in the document: it counts a line break as one character and may take
    // a "\r\n" of `front` as two.
    const int before = box.document()->characterCount();
    QTextCursor cursor(box.document());
    cursor.movePosition(QTextCursor::Start);
    cursor.insertText(inserted);
    const int grown = box.document()->characterCount() - before;
    cursor.setPosition(std::min(caret + grown, box.document()->characterCount() - 1));
    box.setTextCursor(cursor);
}

}  // namespace zv
