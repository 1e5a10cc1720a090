// The associated items from the single message: Enter or a tap opens the dialog on the
// message on show, and each row chosen starts the program the device's program table
// names, with exactly the argument list a stand-in program records.
#include "dialogs/associateditemsdialog.h"
#include "dialogs/chooserlist.h"
#include "platform/launcher/programtable.h"
#include "recordingprogram.h"
#include "shellfixture.h"
#include "waitfor.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace zv;
using zvtest::ShellFixture;

namespace {

// A window on a fresh device whose browser, mail program and dialler are the stand-in.
struct ItemsFixture {
    ItemsFixture()
    {
        for (const char *name : {kBrowserProgram, kMailProgram, kCallProgram})
            ProgramTable::Write(f.registry, QString::fromLatin1(name), {program.Path(), QStringLiteral("--program=") + QLatin1String(name), QStringLiteral("%1")});
        f.AddConversation(QStringLiteral("Ann"), QStringLiteral("+1555"));
        f.LoadComplete();
    }
    // Puts `text` as the conversation's only message and shows it in the single message.
    void ShowMessage(const QString &text)
    {
        ConversationTable &conversations = f.model.conversations;
        conversations.At(0).messages.Clear();
        TextMessage message;
        message.body = text;
        conversations.At(0).messages.Append(message);
        f.Screens().OpenConversation(0);
        f.Screens().SelectMessage(0);
        f.Screens().ShowMessageView();
    }
    // Chooses row `row` of the dialog once it shows; counts the dialogs answered.
    void ChooseWhenShown(int row)
    {
        QTimer::singleShot(0, [this, row] {
            auto *dialog = qobject_cast<AssociatedItemsDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "the dialog is not shown";
                return;
            }
            ++answered;
            ChooserList &list = *dialog->List();
            rows.clear();
            for (int i = 0; i < list.Rows(); ++i)
                rows.append(list.model()->index(i, 0).data().toString());
            list.SelectRow(row);
            QTest::keyClick(&list, Qt::Key_Return);
        });
    }
    ShellFixture f;
    zvtest::RecordingProgram program;
    QStringList rows;  // the rows of the last dialog shown
    int answered = 0;
};

// Enter on a message like the demo device's, then each row in turn: the dialler, the
// mail program and the browser each get one argument, the address in its URL form.
TEST(AssociatedItemsScreen, EnterThenEachRowStartsItsProgram)
{
    ItemsFixture t;
    t.ShowMessage(QStringLiteral("Call 555-201-7788 or mail\npics.for.me@example.org, or pics.for.me@example.org "
                                 "and see www.example.com/holiday"));
    const struct {
        int row;
        const char *program;
        const char *address;
    } cases[] = {{0, "tel", "tel:555-201-7788"},
                 {1, "mailto", "mailto:pics.for.me@example.org"},
                 {2, "iexplore.exe", "http://www.example.com/holiday"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program);
        t.ChooseWhenShown(c.row);
        QTest::keyClick(&t.f.Window(), Qt::Key_Return);
        // The address glued to its comma is no e-mail address, so it is not offered.
        EXPECT_EQ(t.rows, (QStringList{QStringLiteral("555-201-7788"), QStringLiteral("pics.for.me@example.org"),
                                       QStringLiteral("www.example.com/holiday")}));
        EXPECT_EQ(t.program.ArgumentLists(1), (QList<QStringList>{{QStringLiteral("--program=") + QLatin1String(c.program),
                                                            QString::fromUtf8(c.address)}}));
    }
    EXPECT_EQ(t.answered, 3);

    // A tap below the header opens it too.
    t.ShowMessage(QStringLiteral("Look at this: www.example.com/holiday"));
    t.ChooseWhenShown(0);
    QTest::mouseClick(&t.f.Window().Parts().client, Qt::LeftButton, {}, QPoint(10, 200));
    EXPECT_EQ(t.answered, 4);
    EXPECT_EQ(t.program.ArgumentLists(1), (QList<QStringList>{{QStringLiteral("--program=iexplore.exe"),
                                                        QStringLiteral("http://www.example.com/holiday")}}));
}

// Hostile words in a message: what the list offers, and for each offered word the
// exact argument list that runs (none for a word the launcher refuses). Nothing a
// message holds may reach a program as an option, a file, a script or a second argument.
TEST(AssociatedItemsScreen, HostileWordsRunOnlySafeArgumentLists)
{
    ItemsFixture t;
    const QString longWord = QStringLiteral("www.ab.com/") + QString(100000, QLatin1Char('x'));
    const struct {
        const char *name;
        QString text;
        QStringList rows;           // the words offered
        QList<QStringList> argv;    // per row: the arguments after the folder; empty: nothing runs
    } cases[] = {
        {"scripts and files are no links", QStringLiteral("javascript:alert(1) file:///etc/passwd"), {}, {}},
        {"an option-like web word is refused by the launcher", QStringLiteral("-help.com"),
         {QStringLiteral("-help.com")}, {{}}},
        {"a command glued to an address is no link", QStringLiteral("www.a.com;rm -rf ~"), {}, {}},
        {"a number written as tel: with letters", QStringLiteral("tel:555-1234-CALL"),
         {QStringLiteral("tel:555-1234-CALL")},
         {{QStringLiteral("--program=tel"), QStringLiteral("tel:555-1234-CALL")}}},
        {"control characters split or stay inside words",
         QStringLiteral("555\x01") + QStringLiteral("1234567 me@ex.com\x07"),
         {QStringLiteral("1234567")}, {{QStringLiteral("--program=tel"), QStringLiteral("tel:1234567")}}},
        {"an e-mail address with quotes is no link", QStringLiteral("\"a b\"@ex.com a\"b@ex.com"), {}, {}},
        {"a 100,000-character word is cut to 1023 characters", longWord, {longWord},
         {{QStringLiteral("--program=iexplore.exe"), QStringLiteral("http://") + longWord.left(1023)}}},
    };
    int started = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        t.ShowMessage(c.text);
        for (qsizetype row = 0; row < std::max<qsizetype>(c.rows.size(), 1); ++row) {
            const int before = t.answered;
            if (!c.rows.isEmpty())
                t.ChooseWhenShown(int(row));
            EXPECT_EQ(t.f.Window().Parts().associatedItems.Show(), !c.rows.isEmpty());
            if (c.rows.isEmpty()) {
                EXPECT_EQ(t.answered, before);  // no dialog at all
                continue;
            }
            EXPECT_EQ(t.rows, c.rows);
            if (c.argv[row].isEmpty())
                continue;
            ++started;
            EXPECT_EQ(t.program.ArgumentLists(1), QList<QStringList>{c.argv[row]});
        }
    }
    EXPECT_EQ(started, 3);
    // Whatever was refused started nothing: one last launch is the only run left.
    t.ShowMessage(QStringLiteral("555-1234"));
    t.ChooseWhenShown(0);
    t.f.Window().Parts().associatedItems.Show();
    EXPECT_EQ(t.program.ArgumentLists(1),
              (QList<QStringList>{{QStringLiteral("--program=tel"), QStringLiteral("tel:555-1234")}}));
}

// No message on show, or none of its words a link: nothing opens and the answer is
// false, so Enter on an ordinary message does nothing.
TEST(AssociatedItemsScreen, NothingToOffer)
{
    ItemsFixture t;
    t.f.LoadComplete();
    t.f.Screens().OpenConversation(0);
    t.f.Screens().SelectMessage(0);
    t.f.Screens().ShowMessageView();
    EXPECT_FALSE(t.f.Window().Parts().associatedItems.Show());
    t.ShowMessage(QStringLiteral("Running 10 minutes late, sorry!"));
    QTest::keyClick(&t.f.Window(), Qt::Key_Return);
    EXPECT_FALSE(t.f.Window().Parts().associatedItems.Show());
    EXPECT_EQ(t.answered, 0);
    EXPECT_EQ(t.f.Screens().State(), ScreenState::MessageView);
}

}  // namespace
