#include "compose/insertintobox.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

// A picked text lands at the caret and the caret ends after it, so typing goes on
// behind it; an emoticon code stands apart as a word (else it would not be recognised
// and drawn as a picture), without doubling a space the user already typed.
TEST(InsertIntoBox, SpacingAndCaret)
{
    const struct {
        const char *name;
        QString text;
        int caret;
        QString picked;
        bool emoticon;
        QString result;
        int caretAfter;
    } cases[] = {
        {"emoticon after a word", "ok", 2, ":-)", true, "ok :-) ", 7},
        {"emoticon after a space", "ok ", 3, ":-)", true, "ok :-) ", 7},
        {"emoticon into an empty box", "", 0, ";-)", true, ";-) ", 4},
        {"emoticon at the very start", "hello", 0, ":-D", true, ":-D hello", 4},
        {"emoticon in the middle of a word", "goodday", 4, "(y)", true, "good (y) day", 9},
        {"emoticon after a line break gets a space", "hi\n", 3, ":-(", true, "hi\n :-( ", 8},
        {"quick text adds no spaces", "ok", 2, "Call ", false, "okCall ", 7},
        {"quick text keeps its trailing space", "", 0, "Call ", false, "Call ", 5},
        {"quick text in the middle", "ab", 1, "lol", false, "alolb", 4},
        {"nothing picked changes nothing", "ok", 1, "", true, "ok", 1},
        {"nothing picked in text mode", "ok", 2, "", false, "ok", 2},
        {"text after a surrogate pair", QString::fromUtf8("\xf0\x9f\x98\x80"), 2, "x", false,
         QString::fromUtf8("\xf0\x9f\x98\x80x"), 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QPlainTextEdit box;
        box.setPlainText(c.text);
        QTextCursor cursor = box.textCursor();
        cursor.setPosition(c.caret);
        box.setTextCursor(cursor);
        zv::InsertIntoBox(box, c.picked, c.emoticon);
        EXPECT_EQ(box.toPlainText(), c.result);
        EXPECT_EQ(box.textCursor().position(), c.caretAfter);
    }
}

// A selection is not replaced: the text goes in at the caret (the selection's moving
// end), which is what the user sees as the insertion point.
TEST(InsertIntoBox, SelectionIsKeptAsText)
{
    QPlainTextEdit box;
    box.setPlainText("abcdef");
    QTextCursor cursor = box.textCursor();
    cursor.setPosition(1);
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    box.setTextCursor(cursor);
    zv::InsertIntoBox(box, "X", false);
    EXPECT_EQ(box.toPlainText(), "abcXdef");
    EXPECT_EQ(box.textCursor().position(), 4);
}

}  // namespace
