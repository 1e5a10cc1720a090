#include "compose/composebox.h"
#include "dialogs/pickerdialog.h"
#include "compose/quicktextlist.h"
#include "platform/ui/messageboxrecorder.h"
#include "resources/menuresources.h"
#include "shell/app.h"
#include "shell/mainwindow.h"
#include "shellfixture.h"
#include "tempdevice.h"
#include "waitfor.h"

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <QTextCursor>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

using zv::ScreenState;

// Starts the program on `device` as a user does and answers its quick texts, or
// nothing when it did not reach its first screen.
std::optional<QStringList> StartAndReadQuickTexts(const zvtest::TempDevice &device)
{
    zv::MessageBoxRecorder boxes;
    zv::App app(QStringList{"--device", device.Device().Path()}, boxes);
    int code = 0;
    if (!app.CheckInstance(&code) || !app.StartUp())
        return std::nullopt;
    if (!zvtest::WaitFor([&] { return app.Window()->Parts().screens.LoadCompleted(); }))
        return std::nullopt;
    return app.Subsystems().Objects().quickTexts.Texts();
}

// On a new phone the user finds four texts to start from, in a file of their own that
// no other user may read; a file of theirs is read, never replaced by the defaults.
TEST(QuickTexts, StartUpWritesTheDefaultsOnce)
{
    zvtest::TempDevice device;
    const QString path = device.FilePath("textinfo.dat");
    EXPECT_EQ(StartAndReadQuickTexts(device), zv::QuickTextList::DefaultTexts());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "4\nAre you Around?\nCall \nlol\nSounds good\n");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    file.close();
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("1\nOn my way\n");
    file.close();
    EXPECT_EQ(StartAndReadQuickTexts(device), QStringList{"On my way"});
}

// Whatever textinfo.dat holds, the program starts and offers what it could read: a
// damaged file must not keep the user from their messages. One it cannot read at all
// (another encoding) gives no texts.
TEST(QuickTexts, DamagedFileStillStarts)
{
    const QByteArray longLine(100000, 'w');
    const struct {
        const char *name;
        QByteArray contents;
        QStringList texts;
    } cases[] = {
        {"empty", "", {}},
        {"binary", QByteArray::fromHex("7f454c4602010100000000000000000003003e00"), {}},
        {"count of -1", "-1\nA\n", {}},
        {"count of 10^12", "1000000000000\nA\nB\n", {"A", "B"}},
        {"count not a number", "four\nA\n", {}},
        {"lines of 100,000 characters", "2\n" + longLine + "\n" + longLine + "\n",
         {QString::fromLatin1(longLine), QString::fromLatin1(longLine)}},
        {"invalid UTF-8: unreadable, nothing offered", "1\n\xc3\x28\n", {}},
        {"NUL bytes", QByteArray("2\nok\0\0\nB\n", 9), {"ok", "B"}},
        {"CR LF", "2\r\nA\r\nB\r\n", {"A", "B"}},
        {"no final line feed", "2\nA\nB", {"A", "B"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        zvtest::TempDevice device;
        QFile file(device.FilePath("textinfo.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.contents);
        file.close();
        EXPECT_EQ(StartAndReadQuickTexts(device), c.texts);
    }
}

// What the user does in the picker once it is up; a picker left open is closed with -99.
using PickerActions = std::function<void(zv::PickerDialog &)>;

void AnswerPicker(const PickerActions &actions)
{
    QTimer::singleShot(0, [actions] {
        auto *dialog = qobject_cast<zv::PickerDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        actions(*dialog);
        if (dialog->isVisible())
            dialog->done(-99);
    });
}

// "Insert Text" and "Insert Emoticon" put the picked entry where the user was typing,
// in the box of the screen they are on, leave the caret after it and the title counter
// up to date; cancelling leaves the box as it was.
TEST(QuickTexts, CommandsInsertAtTheCaret)
{
    const auto pickRow = [](int row) {
        return [row](zv::PickerDialog &d) {
            d.List()->setCurrentRow(row);
            QTest::keyClick(d.List(), Qt::Key_Return);
        };
    };
    const struct {
        const char *name;
        ScreenState screen;
        int command;
        QString text;
        int caret;
        PickerActions actions;
        QString result;
        int caretAfter;
    } cases[] = {
        {"emoticon after a word in a new message", ScreenState::NewMessage, zv::IDM_INSERT_EMOTICON, "ok", 2,
         pickRow(0), "ok :-) ", 7},
        {"quick text in the middle of a reply", ScreenState::ConversationView, zv::IDM_INSERT_TEXT, "Hi there", 3,
         pickRow(1), "Hi Call there", 8},
        {"emoticon into an empty reply", ScreenState::ConversationView, zv::IDM_INSERT_EMOTICON, "", 0,
         pickRow(13), "(y) ", 4},
        {"quick text into a new message", ScreenState::NewMessage, zv::IDM_INSERT_TEXT, "", 0, pickRow(3),
         "Sounds good", 11},
        {"Back cancels the picker", ScreenState::NewMessage, zv::IDM_INSERT_TEXT, "ok", 1,
         [](zv::PickerDialog &d) { QTest::keyClick(d.List(), Qt::Key_Escape); },
         "ok", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        zvtest::ShellFixture f;
        f.program.Objects().quickTexts.LoadQuickTexts();
        f.AddConversation("Ann", "+15550100");
        f.LoadComplete();
        zv::ComposeBox *box = nullptr;
        if (c.screen == ScreenState::NewMessage) {
            f.Screens().SetRecipient(zv::NewMessageRecipient{-1, -1, QStringLiteral("+15550100")});
            f.Screens().ShowNewMessage();
            box = f.Window().Parts().children.newMessageBox;
        } else {
            f.Window().Parts().children.conversationList->setCurrentIndex(
                f.Window().Parts().children.conversationList->model()->index(0, 0));
            ASSERT_TRUE(f.Window().OnCommand(zv::IDM_VIEW_CONVERSATION));
            box = f.Window().Parts().children.replyBox;
        }
        ASSERT_EQ(f.Screens().State(), c.screen);
        box->setPlainText(c.text);
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(c.caret);
        box->setTextCursor(cursor);

        AnswerPicker(c.actions);
        EXPECT_TRUE(f.Window().OnCommand(c.command));
        EXPECT_EQ(box->toPlainText(), c.result);
        EXPECT_EQ(box->textCursor().position(), c.caretAfter);
        if (!c.result.isEmpty()) {
            EXPECT_TRUE(f.Window().windowTitle().contains(QStringLiteral("[%1/").arg(c.result.size())))
                << f.Window().windowTitle().toStdString();
        }
    }
}

// On a screen without a compose box the commands open nothing and change nothing.
TEST(QuickTexts, CommandsNeedAComposeBox)
{
    zvtest::ShellFixture f;
    f.program.Objects().quickTexts.LoadQuickTexts();
    f.LoadComplete();
    for (const int command : {zv::IDM_INSERT_TEXT, zv::IDM_INSERT_EMOTICON}) {
        SCOPED_TRACE(command);
        bool pickerShown = false;
        AnswerPicker([&](zv::PickerDialog &) { pickerShown = true; });
        EXPECT_TRUE(f.Window().OnCommand(command));
        QCoreApplication::processEvents();
        EXPECT_FALSE(pickerShown);
        EXPECT_EQ(f.Screens().State(), ScreenState::Main);
        EXPECT_TRUE(f.Window().Parts().children.replyBox->toPlainText().isEmpty());
    }
}

}  // namespace
