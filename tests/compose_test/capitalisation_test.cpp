#include "compose/capitalisation.h"
#include "compose/composebox.h"

#include "resources/controlids.h"

#include <QInputMethodEvent>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct CaretCase {
    const char *name;
    QString text;
    int caret;  // -1: the end of the text
    bool capitalise;
};

// Every rule of the sentence start, including the line-break cases where a box's single
// "\n" must count as a phone's carriage return + line feed pair: a wrong count turns
// "after an empty line" off and "after a single line break" on.
TEST(Capitalisation, SentenceStartRules)
{
    const CaretCase cases[] = {
        {"empty box", "", 0, true},
        {"empty box, caret beyond", "", 4, true},
        {"start of a text", "hello", 0, true},
        {"after one character", "H", 1, false},
        {"after a word", "Hello", -1, false},
        {"full stop and a blank", "Hi. ", -1, true},
        {"directly after a full stop", "Hi.", -1, false},
        {"full stop and two blanks", "Hi.  ", -1, true},
        {"full stop and three blanks", "Hi.   ", -1, false},
        {"question mark and a blank", "Hi? ", -1, false},
        {"exclamation mark and a blank", "Hi! ", -1, false},
        {"two blanks after a word", "Hi  ", -1, false},
        {"full stop at the start, then a blank", ". ", -1, true},
        {"single line break after a word", "Hi\n", -1, false},
        {"empty line", "Hi\n\n", -1, true},
        {"line break and one blank", "Hi\n ", -1, true},
        {"line break and two blanks", "Hi\n  ", -1, true},
        {"line break and three blanks", "Hi\n   ", -1, false},
        {"full stop and a line break", "Hi.\n", -1, true},
        {"pasted CR LF after a word", "Hi\r\n", -1, false},
        {"pasted CR LF empty line", "Hi\r\n\r\n", -1, true},
        {"pasted lone CRs", "Hi\r\r", -1, true},
        {"a blank at the start", " ", -1, false},
        {"a line break at the start", "\n", -1, false},
        {"two line breaks at the start", "\n\n", -1, true},
        {"caret mid-text after a sentence", "Hi. there", 4, true},
        {"caret mid-text after a word", "word and. ", 5, false},
        {"caret mid-word after a full stop", "Hi. there", 2, false},
        {"caret before the signature's break", "\n-- Ann", 0, true},
        {"caret beyond the text", "Hi", 3, false},
        {"caret below zero", "Hi", -5, false},
    };
    for (const CaretCase &c : cases) {
        SCOPED_TRACE(c.name);
        const int caret = c.caret == -1 ? int(c.text.size()) : c.caret;
        EXPECT_EQ(zv::ShouldCapitalise(c.text, caret), c.capitalise);
    }
}

// Only ASCII letters change, and at a sentence start their case is swapped, not forced
// up: a user who types a capital there gets a small letter, as on the phone.
TEST(Capitalisation, WhatATypedCharacterBecomes)
{
    const struct {
        const char *name;
        QChar typed;
        QString text;
        bool autoCaps;
        QChar result;
    } cases[] = {
        {"small letter in an empty box", u'h', "", true, u'H'},
        {"capital in an empty box is swapped", u'H', "", true, u'h'},
        {"capital after a sentence", u'Z', "Hi. ", true, u'z'},
        {"letter inside a word", u'h', "Hi", true, u'h'},
        {"AUTOCAPS off, empty box", u'h', "", false, u'h'},
        {"AUTOCAPS off, after a sentence", u'H', "Hi. ", false, u'H'},
        {"digit", u'1', "", true, u'1'},
        {"punctuation", u'.', "", true, u'.'},
        {"Latin-1 letter", QChar(0x00E9), "", true, QChar(0x00E9)},
        {"German sharp s", QChar(0x00DF), "", true, QChar(0x00DF)},
        {"Greek letter", QChar(0x03B1), "Hi. ", true, QChar(0x03B1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zv::AutoCapitalise(c.typed, c.text, int(c.text.size()), c.autoCaps), c.result);
    }
}

// Types `keys` into `box` as key presses; "\n" is the Return key.
void Type(zv::ComposeBox &box, const QString &keys)
{
    for (const QChar c : keys) {
        if (c == u'\n')
            QTest::keyClick(&box, Qt::Key_Return);
        else if (c.unicode() < 0x80)
            QTest::keyClick(&box, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// The filter in the box works on real key presses, with the line breaks the box itself
// makes from Return, so the rules must hold for what the user actually sees.
TEST(Capitalisation, TypingIntoABox)
{
    const struct {
        const char *name;
        QString keys;
        bool autoCaps;
        QString text;
    } cases[] = {
        {"h into an empty box", "h", true, "H"},
        {"H into an empty box", "H", true, "h"},
        {"sentences", "hi. there.  you.   all", true, "Hi. There.  You.   all"},
        {"no blank after the full stop", "hi.there", true, "Hi.there"},
        {"question and exclamation", "ok? yes! no", true, "Ok? yes! no"},
        {"single line break", "hi\nthere", true, "Hi\nthere"},
        {"empty line", "hi\n\nthere", true, "Hi\n\nThere"},
        {"line break and a blank", "hi\n there", true, "Hi\n There"},
        {"capital at a sentence start", "hi. There", true, "Hi. there"},
        {"non-ASCII letters", QString::fromUtf8("\xC3\xA9t\xC3\xA9. \xCE\xB1"), true,
         QString::fromUtf8("\xC3\xA9t\xC3\xA9. \xCE\xB1")},
        {"AUTOCAPS off", "hi. There", false, "hi. There"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        zv::ComposeBox box(zv::IDC_NEW_MESSAGE_BOX, true, nullptr);
        box.SetAutoCaps(c.autoCaps);
        Type(box, c.keys);
        EXPECT_EQ(box.toPlainText(), c.text);
    }
}

// The decision looks at the characters before the caret, not at the end of the text:
// a user who goes back into a message must get the same capitals as when typing there.
TEST(Capitalisation, CaretInTheMiddle)
{
    const struct {
        const char *name;
        QString text;
        int caret;
        bool selectToEnd;  // the typed letter replaces the rest of the text
        bool capitalise;
        QString result;
    } cases[] = {
        {"after a sentence, text ends in a word", "stop. here", 6, false, true, "stop. Ahere"},
        {"after a word, text ends in a sentence", "word and. ", 5, false, false, "word aand. "},
        {"over a selection that starts a sentence", "stop. xyz", 6, true, true, "stop. A"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        zv::ComposeBox box(zv::IDC_REPLY_BOX, false, nullptr);
        box.setPlainText(c.text);
        QTextCursor cursor = box.textCursor();
        cursor.setPosition(c.caret);
        if (c.selectToEnd)
            cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        box.setTextCursor(cursor);
        EXPECT_EQ(zv::ShouldCapitalise(box), c.capitalise);
        Type(box, "a");
        EXPECT_EQ(box.toPlainText(), c.result);
    }
}

// Text from an input method or a multi-character key text goes in as it came: only a
// single typed character is a keypad letter that the phone would capitalise.
TEST(Capitalisation, LongerTextsPassUnchanged)
{
    zv::ComposeBox box(zv::IDC_NEW_MESSAGE_BOX, true, nullptr);
    QTest::sendKeyEvent(QTest::Click, &box, Qt::Key_unknown, QStringLiteral("hi"), Qt::NoModifier);
    EXPECT_EQ(box.toPlainText(), "hi");
    box.clear();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("hello"));
    QCoreApplication::sendEvent(&box, &commit);
    EXPECT_EQ(box.toPlainText(), "hello");
}

}  // namespace
