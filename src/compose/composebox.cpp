#include "compose/composebox.h"

#include "compose/capitalisation.h"
#include "resources/controlids.h"
#include "settings/settings.h"

#include <QKeyEvent>
#include <QTextCursor>

namespace zv {

ComposeBox::ComposeBox(int id, bool wordWrap, QWidget *parent) : QPlainTextEdit(parent), m_id(id)
{
    setLineWrapMode(wordWrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    // Wrapped text only ever grows downwards and the box follows the caret; unwrapped
    // lines may be longer than the box, so both bars come when the text needs them.
    setHorizontalScrollBarPolicy(wordWrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(wordWrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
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
    if (m_id == IDC_REPLY_BOX && event->key() == Qt::Key_Up && textCursor().position() == 0) {
        event->accept();
        emit upAtStart();
        return;
    }
    // One typed character passes the auto-capitals; longer texts (a compose sequence,
    // an input method's commit) go in unchanged.
    const QString typed = event->text();
    if (m_autoCaps && typed.size() == 1) {
        const QChar changed = AutoCapitalise(typed.at(0), toPlainText(), textCursor().selectionStart(), true);
        if (changed != typed.at(0)) {
            QKeyEvent swapped(event->type(), event->key(), event->modifiers(), QString(changed),
                              event->isAutoRepeat(), event->count());
            QPlainTextEdit::keyPressEvent(&swapped);
            event->setAccepted(swapped.isAccepted());
            return;
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

void ResetComposeBox(ComposeBox &box, const Settings &settings)
{
    // A line break in the box is one paragraph break: "\n" here stands for the phone's
    // carriage return and line feed.
    box.setPlainText(settings.useSignature ? QStringLiteral("\n") + settings.signature : QString());
    QTextCursor cursor = box.textCursor();
    cursor.movePosition(QTextCursor::Start);
    box.setTextCursor(cursor);
}

}  // namespace zv
