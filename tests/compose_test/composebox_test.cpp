#include "compose/composebox.h"

#include "resources/controlids.h"
#include "settings/settings.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

// Back deletes the character before the caret, so a box at the start of its text has
// nothing to delete; the phone's star and pound keys type * and #.
TEST(ComposeBox, BackAtStartAndStarPound)
{
    zv::ComposeBox box(zv::IDC_NEW_MESSAGE_BOX, false, nullptr);
    box.BackKey();
    EXPECT_TRUE(box.toPlainText().isEmpty());
    QTest::keyClick(&box, Qt::Key_F8);
    QTest::keyClick(&box, Qt::Key_F9);
    EXPECT_EQ(box.toPlainText(), "*#");
}

// Up at the very start of the reply box is the way back to the message list, so it must
// leave the box and go no further; anywhere else, and always in the new message box,
// Up is the caret's own key and must move it between lines.
TEST(ComposeBox, UpKeyAtTheStart)
{
    const struct {
        const char *name;
        int id;
        int caret;
        bool leaves;
        int caretAfter;
    } cases[] = {
        {"reply box, very start", zv::IDC_REPLY_BOX, 0, true, 0},
        {"reply box, start of the second line", zv::IDC_REPLY_BOX, 6, false, 0},
        {"new message box, very start", zv::IDC_NEW_MESSAGE_BOX, 0, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        zv::ComposeBox box(c.id, true, nullptr);
        box.resize(200, 100);
        box.setPlainText(QStringLiteral("first\nsecond"));
        QTextCursor cursor = box.textCursor();
        cursor.setPosition(c.caret);
        box.setTextCursor(cursor);
        QSignalSpy leaves(&box, &zv::ComposeBox::upAtStart);
        QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QCoreApplication::sendEvent(&box, &up);
        EXPECT_EQ(leaves.count(), c.leaves ? 1 : 0);
        if (c.leaves) {
            EXPECT_TRUE(up.isAccepted());
        }
        EXPECT_EQ(box.textCursor().position(), c.caretAfter);
        EXPECT_EQ(box.toPlainText(), "first\nsecond");
    }
}

// A reset after sending (or on opening a new message) must leave either an empty box or
// a line break and the signature with the caret in front, so that what the user types
// next comes before the signature; the counter hears about the new length.
TEST(ComposeBox, ResetWithAndWithoutSignature)
{
    const struct {
        const char *name;
        uint32_t useSignature;
        QString signature;
        QString text;
        QString typed;  // the box after typing "h"
    } cases[] = {
        {"signature on", 1, "-- Ann", "\n-- Ann", "H\n-- Ann"},
        {"signature on, empty", 1, "", "\n", "H\n"},
        {"signature off", 0, "-- Ann", "", "H"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        zv::ComposeBox box(zv::IDC_REPLY_BOX, true, nullptr);
        box.setPlainText(QStringLiteral("half typed"));
        box.moveCursor(QTextCursor::End);
        zv::Settings settings;
        settings.useSignature = c.useSignature;
        settings.signature = c.signature;
        QSignalSpy changed(&box, &QPlainTextEdit::textChanged);
        zv::ResetComposeBox(box, settings);
        EXPECT_EQ(box.toPlainText(), c.text);
        EXPECT_EQ(box.textCursor().position(), 0);
        EXPECT_GE(changed.count(), 1);
        QTest::keyClick(&box, 'h');
        EXPECT_EQ(box.toPlainText(), c.typed);
    }
}

// WORDWRAP decides whether a long line breaks at the box's edge or scrolls sideways
// with both scroll bars; a wrong policy hides text the user typed.
TEST(ComposeBox, WordWrapStyles)
{
    const struct {
        bool wordWrap;
        QPlainTextEdit::LineWrapMode mode;
        Qt::ScrollBarPolicy horizontal;
        Qt::ScrollBarPolicy vertical;
    } cases[] = {
        {true, QPlainTextEdit::WidgetWidth, Qt::ScrollBarAlwaysOff, Qt::ScrollBarAlwaysOff},
        {false, QPlainTextEdit::NoWrap, Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.wordWrap);
        zv::ComposeBox box(zv::IDC_REPLY_BOX, c.wordWrap, nullptr);
        EXPECT_EQ(box.lineWrapMode(), c.mode);
        EXPECT_EQ(box.horizontalScrollBarPolicy(), c.horizontal);
        EXPECT_EQ(box.verticalScrollBarPolicy(), c.vertical);

        box.resize(120, 60);
        box.show();
        box.setPlainText(QStringLiteral("a line that is far too long for a box this narrow"));
        QCoreApplication::processEvents();
        const int lines = box.document()->firstBlock().layout()->lineCount();
        if (c.wordWrap) {
            EXPECT_GT(lines, 1);
        } else {
            EXPECT_EQ(lines, 1);
            EXPECT_GT(box.horizontalScrollBar()->maximum(), 0);
        }
    }
}

}  // namespace
