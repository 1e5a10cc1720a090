#include "compose/composebox.h"

#include <QKeyEvent>

namespace zv {

ComposeBox::ComposeBox(int id, bool wordWrap, QWidget *parent) : QPlainTextEdit(parent), m_id(id)
{
    setLineWrapMode(wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    setTabChangesFocus(true);
}

void ComposeBox::BackKey()
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        cursor.removeSelectedText();
    else
        cursor.deletePreviousChar();
    setTextCursor(cursor);
}

void ComposeBox::keyPressEvent(QKeyEvent *event)
{
    // Back and the soft keys belong to the main window, which decides what Back does.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_F1 || event->key() == Qt::Key_F2) {
        event->ignore();
        return;
    }
    // The phone's star and pound keys.
    if (event->key() == Qt::Key_F8 || event->key() == Qt::Key_F9) {
        insertPlainText(event->key() == Qt::Key_F8 ? QStringLiteral("*") : QStringLiteral("#"));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

}  // namespace zv
