#include "dialogs/textentrydialog.h"

#include "platform/ui/messagebox.h"
#include "render/programfonts.h"
#include "render/softkeybar.h"
#include "resources/menuresources.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The dialog must show what the caller asked for: its title and label from the string
// table, the starting value with the caret after it so typing adds to it, and the
// "Done"/"Cancel" soft keys; a label the table lacks falls back to the template's text.
TEST(TextEntryDialog, ShowsTitleLabelAndStartingValue)
{
    const struct {
        const char *name;
        int titleId;
        int labelId;
        QString start;
        QString title;
        QString label;
    } cases[] = {
        {"recipient", 58, 59, "+15550100", "Set Recipient", "Enter Number:"},
        {"empty start", 58, 59, "", "Set Recipient", "Enter Number:"},
        {"strings the table lacks", 9991, 9992, "x", "", "Enter Text:"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        owner.setFixedSize(240, 320);
        QString value = c.start;
        zv::TextEntryDialog dialog(&owner, c.titleId, c.labelId, &value);
        EXPECT_EQ(dialog.size(), QSize(240, 320));
        EXPECT_EQ(dialog.Title(), c.title);
        EXPECT_EQ(dialog.Label()->text(), c.label);
        EXPECT_EQ(dialog.Edit()->text(), c.start);
        EXPECT_EQ(dialog.Edit()->cursorPosition(), c.start.size());
        ASSERT_NE(dialog.Bar(), nullptr);
        EXPECT_EQ(dialog.Bar()->MenuId(), zv::MENU_DONE_CANCEL);
        EXPECT_EQ(dialog.Bar()->LeftText(), "Done");
        EXPECT_EQ(dialog.Bar()->RightText(), "Cancel");
    }
}

// What the user does in the dialog, on the dialog while it runs modally.
using EntryActions = std::function<void(zv::TextEntryDialog &)>;

// Runs the dialog as a caller does and performs `actions` once it is up; a dialog the
// actions left open is closed with -99 so that a fault cannot hang the test.
int RunWith(QString *value, const EntryActions &actions)
{
    QWidget owner;
    owner.setFixedSize(240, 320);
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<zv::TextEntryDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        actions(*dialog);
        if (dialog->isVisible())
            dialog->done(-99);
    });
    return zv::TextEntryDialog::Run(&owner, 58, 59, value);
}

// "Done" is the only way a value changes and it keeps at most 254 characters (never half
// a character); "Cancel" and closing keep the old value even after typing; Back edits the
// entry instead of closing the dialog, because a keypad has no other delete key.
TEST(TextEntryDialog, DoneCancelAndBack)
{
    const QString longEntry(300, u'7');
    const QString emojiAtTheEdge = QString(253, u'7') + QString::fromUtf8("\xF0\x9F\x98\x80");
    const struct {
        const char *name;
        QString start;
        EntryActions actions;
        int result;
        QString value;
    } cases[] = {
        {"Done with F1 adds to the start", "+1",
         [](zv::TextEntryDialog &d) {
             QTest::keyClicks(d.Edit(), "555");
             QTest::keyClick(d.Edit(), Qt::Key_F1);
         },
         zv::IDM_EXIT_DONE, "+1555"},
        {"Done with the soft key", "",
         [](zv::TextEntryDialog &d) {
             QTest::keyClicks(d.Edit(), "0100");
             d.Bar()->PressLeft();
         },
         zv::IDM_EXIT_DONE, "0100"},
        {"Done keeps 254 characters", "",
         [&](zv::TextEntryDialog &d) {
             d.Edit()->setText(longEntry);
             QTest::keyClick(d.Edit(), Qt::Key_F1);
         },
         zv::IDM_EXIT_DONE, longEntry.left(254)},
        {"Done never keeps half a surrogate pair", "",
         [&](zv::TextEntryDialog &d) {
             d.Edit()->setText(emojiAtTheEdge);
             QTest::keyClick(d.Edit(), Qt::Key_F1);
         },
         zv::IDM_EXIT_DONE, QString(253, u'7')},
        {"Done with an emptied box", "12",
         [](zv::TextEntryDialog &d) {
             d.Edit()->clear();
             QTest::keyClick(d.Edit(), Qt::Key_F1);
         },
         zv::IDM_EXIT_DONE, ""},
        {"Cancel with F2 after typing", "+1",
         [](zv::TextEntryDialog &d) {
             QTest::keyClicks(d.Edit(), "555");
             QTest::keyClick(d.Edit(), Qt::Key_F2);
         },
         zv::IDM_CANCEL, "+1"},
        {"closing the window is the cancel command", "+1",
         [](zv::TextEntryDialog &d) {
             QTest::keyClicks(d.Edit(), "555");
             d.close();
         },
         zv::IDCANCEL, "+1"},
        {"Back deletes before the caret and stays open", "12345",
         [](zv::TextEntryDialog &d) {
             QTest::keyClick(d.Edit(), Qt::Key_Escape);
             QTest::keyClick(d.Edit(), Qt::Key_Escape);
             EXPECT_TRUE(d.isVisible());
             QTest::keyClick(d.Edit(), Qt::Key_F1);
         },
         zv::IDM_EXIT_DONE, "123"},
        {"Back in the middle of the entry", "12345",
         [](zv::TextEntryDialog &d) {
             d.Edit()->setCursorPosition(2);
             QTest::keyClick(d.Edit(), Qt::Key_Escape);
             QTest::keyClick(d.Edit(), Qt::Key_F1);
         },
         zv::IDM_EXIT_DONE, "1345"},
        {"a pasted line break becomes a space", "Hi",
         [](zv::TextEntryDialog &d) {
             QApplication::clipboard()->setText(QStringLiteral(" See you\r\nBye\nnow"));
             QTest::keyClick(d.Edit(), Qt::Key_V, Qt::ControlModifier);
             EXPECT_EQ(d.Edit()->text(), "Hi See you Bye now");
             EXPECT_EQ(d.Edit()->cursorPosition(), 18);
             QTest::keyClicks(d.Edit(), "!");
             QTest::keyClick(d.Edit(), Qt::Key_F1);
         },
         zv::IDM_EXIT_DONE, "Hi See you Bye now!"},
        {"a break inserted mid-entry keeps the caret after it", "ab",
         [](zv::TextEntryDialog &d) {
             d.Edit()->setCursorPosition(1);
             d.Edit()->insert(QString::fromUtf8("\xe2\x80\xa9x\r"));
             EXPECT_EQ(d.Edit()->cursorPosition(), 4);
             QTest::keyClick(d.Edit(), Qt::Key_F1);
         },
         zv::IDM_EXIT_DONE, "a x b"},
        {"a starting value with a line break", "1\n2",
         [](zv::TextEntryDialog &d) { QTest::keyClick(d.Edit(), Qt::Key_F1); }, zv::IDM_EXIT_DONE, "1 2"},
        {"Back in an empty box does nothing", "",
         [](zv::TextEntryDialog &d) {
             QTest::keyClick(d.Edit(), Qt::Key_Escape);
             EXPECT_TRUE(d.isVisible());
             QTest::keyClick(d.Edit(), Qt::Key_F1);
         },
         zv::IDM_EXIT_DONE, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString value = c.start;
        EXPECT_EQ(RunWith(&value, c.actions), c.result);
        EXPECT_EQ(value, c.value);
    }
}

// A caller that passes no value gets -1 at once, never a dialog that cannot answer.
TEST(TextEntryDialog, NoValueAnswersMinusOne)
{
    bool shown = false;
    QTimer::singleShot(0, [&] {
        if (auto *dialog = qobject_cast<zv::TextEntryDialog *>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->done(-99);
        }
    });
    QWidget owner;
    EXPECT_EQ(zv::TextEntryDialog::Run(&owner, 58, 59, nullptr), -1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
}

// On every screen size the label sits above the edit box, both within the screen's width
// and above the soft-key bar, in the program's list font: a box that runs off the screen
// or under the bar cannot be typed into.
TEST(TextEntryDialog, LayoutOnEveryScreen)
{
    for (const QSize screen : {QSize(176, 220), QSize(240, 320), QSize(320, 240), QSize(480, 640)}) {
        SCOPED_TRACE(screen.width());
        QWidget owner;
        owner.setFixedSize(screen);
        QString value = QStringLiteral("+15550100");
        zv::TextEntryDialog dialog(&owner, 58, 59, &value);
        dialog.show();
        QCoreApplication::processEvents();
        const QFont font = zv::DescribeFont(dialog.Metrics().titleFontHeight, false, false);
        EXPECT_EQ(dialog.Label()->font(), font);
        EXPECT_EQ(dialog.Edit()->font(), font);

        const QRect label(dialog.Label()->mapTo(&dialog, QPoint(0, 0)), dialog.Label()->size());
        const QRect edit(dialog.Edit()->mapTo(&dialog, QPoint(0, 0)), dialog.Edit()->size());
        const QRect content(dialog.Content()->mapTo(&dialog, QPoint(0, 0)), dialog.Content()->size());
        EXPECT_TRUE(content.contains(label));
        EXPECT_TRUE(content.contains(edit));
        EXPECT_LE(label.bottom(), edit.top());
        EXPECT_GE(edit.height(), QFontMetrics(font).height());
        EXPECT_GE(label.height(), QFontMetrics(font).height());
        // Across the width: the box takes most of it, with a margin on each side.
        EXPECT_GT(edit.left(), 0);
        EXPECT_LT(edit.right(), screen.width() - 1);
        EXPECT_GT(edit.width(), screen.width() * 3 / 4);
        EXPECT_EQ(label.width(), edit.width());
    }
}

}  // namespace
