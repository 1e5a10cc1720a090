// The recipient choosers: the key translation of keyboards whose letter keys send
// digits, find-as-you-type, the number chooser's shortcuts and how a choice is made.
#include "dialogs/chooserlist.h"
#include "contacts/contacttable.h"
#include "dialogs/keytranslation.h"
#include "contacts/numberfield.h"
#include "dialogs/selectcontactdialog.h"
#include "dialogs/selectnumberdialog.h"
#include "contactsfixture.h"
#include "platform/pim/contactsapp.h"
#include "platform/ui/messageboxrecorder.h"
#include "render/rendercontext.h"
#include "resources/menuresources.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zv;

namespace {

ContactEntry Entry(uint32_t id, const QString &first, const QString &last)
{
    ContactEntry e;
    e.id = id;
    e.firstName = first;
    e.lastName = last;
    e.sortName = last + QLatin1Char(' ') + first;
    return e;
}

// A window to own the dialogs, a drawing context and a message box recorder.
struct ChooserFixture : ::testing::Test {
    ChooserFixture()
    {
        owner.setFixedSize(240, 320);
        owner.show();
        context = MakeRenderContext(settings, QSize(240, 320));
    }
    QWidget owner;
    Settings settings;
    RenderContext context;
    MessageBoxRecorder boxes;
};

// A contacts application logged on to a volume holding `records`.
struct ContactsAppFixture : ChooserFixture {
    void Open(const std::vector<PimContactRecord> &records)
    {
        device = std::make_unique<zvtest::ContactsDevice>(records);
        ASSERT_TRUE(Succeeded(ContactsApp::Create(device->VolumePath(), nullptr, app)));
        ASSERT_TRUE(Succeeded(app->Logon()));
    }
    std::unique_ptr<zvtest::ContactsDevice> device;
    std::unique_ptr<ContactsApp> app;
};

constexpr uint32_t kIdBase = 0x80000000u;

// Types `text` into `target` one character at a time, as a keyboard in any script does.
void TypeText(QWidget *target, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
    }
}

}  // namespace

// Each keyboard family's digit, star and pound letters: a wrong letter sends type-ahead
// to the wrong contacts on that phone.
TEST(KeyTranslation, TableOfEveryFamily)
{
    const struct {
        int type;
        uint32_t flags;
        const char *digits;  // letters for keys 1-9; "" when digits stay digits
        char star;           // 0 when the key stays as it is
        char pound;
    } cases[] = {
        {3, 0, "ryifhkcbm", 0, 0},
        {4, 0, "ertdfgxcv", 0, 0},
        {5, 0, "ertdfgxcv", 'S', 'B'},
        {6, 0, "wersdfxcv", 'Z', 'A'},
        {1, 0, "", 'Z', 'B'},
        {8, 0, "", 'Y', 'B'},
        {0, 0, "", 0, 0},
        {2, 0, "", 0, 0},
        {7, 0, "", 0, 0},
        {-1, 0, "", 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        for (int digit = 1; digit <= 9; ++digit) {
            SCOPED_TRACE(digit);
            const QChar got = TranslateChooserKey(c.type, '0' + digit, c.flags);
            if (*c.digits)
                EXPECT_EQ(got, QLatin1Char(c.digits[digit - 1]));
            else
                EXPECT_TRUE(got.isNull());
        }
        EXPECT_EQ(TranslateChooserKey(c.type, KEY_CODE_STAR, 0), c.star ? QChar(QLatin1Char(c.star)) : QChar());
        EXPECT_EQ(TranslateChooserKey(c.type, KEY_CODE_POUND, 0), c.pound ? QChar(QLatin1Char(c.pound)) : QChar());
        // The digit 0 and ordinary letters are never translated.
        EXPECT_TRUE(TranslateChooserKey(c.type, '0', 0).isNull());
        EXPECT_TRUE(TranslateChooserKey(c.type, 'A', 0).isNull());
    }
}

// Type 3 keys carry two letters: the flags word equal to the digit picks the first.
TEST(KeyTranslation, Type3FlagsPickTheFirstLetter)
{
    const char first[] = "etudgjxvn";
    const char second[] = "ryifhkcbm";
    for (int digit = 1; digit <= 9; ++digit) {
        SCOPED_TRACE(digit);
        EXPECT_EQ(TranslateChooserKey(3, '0' + digit, uint32_t(digit)), QLatin1Char(first[digit - 1]));
        EXPECT_EQ(TranslateChooserKey(3, '0' + digit, uint32_t(digit) + 1), QLatin1Char(second[digit - 1]));
    }
}

// Letters typed quickly extend the search; a pause starts a new one; a miss keeps the
// selection; case and script do not matter.
TEST(TypeAhead, FindsTheFirstNameStartingWithWhatWasTyped)
{
    TypeAhead search;
    search.SetNames({QStringLiteral("Adams, Ann"), QStringLiteral("Smith, Bob"), QStringLiteral("Smythe, Cy"),
                     QStringLiteral("Šimek, Jan"), QStringLiteral("Ωmega, Ο"), QStringLiteral("李, 小龙")});
    const qint64 pause = TypeAhead::kResetPauseMs;
    const struct {
        const char *text;
        qint64 at;
        int row;
        const char *typed;  // what the search holds afterwards
    } steps[] = {
        {"s", 0, 1, "s"},     {"M", 100, 1, "sm"},  {"y", 200, 2, "smy"},
        {"x", 300, -1, "smyx"},                               // fits nobody
        {"A", 300 + pause, 0, "a"},                           // after a pause: a new search
        {"d", 300 + 2 * pause - 1, 0, "ad"},                  // just inside the pause
        {"š", 10000, 3, "š"}, {"Ω", 12000, 4, "ω"},   {"李", 14000, 5, "李"},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.text);
        EXPECT_EQ(search.Type(QString::fromUtf8(s.text), s.at), s.row);
        EXPECT_EQ(search.Typed(), QString::fromUtf8(s.typed));
    }
    EXPECT_EQ(search.Type(QString(), 20000), -1);
}

// A contact with one number needs no choice: the dialog is never shown and the number's
// type is the answer; with none the user is told and nothing is chosen.
TEST_F(ContactsAppFixture, NumberChooserShortcuts)
{
    PimContactRecord one = zvtest::Contact(1, QStringLiteral("Lee Ann"), QStringLiteral("Ann"), QStringLiteral("Lee"));
    one.mobileTelephoneNumber = QStringLiteral("+15550100");
    PimContactRecord none = zvtest::Contact(2, QStringLiteral("Roe Bo"), QStringLiteral("Bo"), QStringLiteral("Roe"));
    Open({one, none});
    bool shown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            shown = true;
            modal->close();
        }
    });
    watch.start(5);
    EXPECT_EQ(SelectNumberDialog::Run(&owner, app.get(), boxes, int32_t(kIdBase + 1), context), NUMBER_MOBILE);
    EXPECT_TRUE(boxes.Boxes().isEmpty());
    EXPECT_EQ(SelectNumberDialog::Run(&owner, app.get(), boxes, int32_t(kIdBase + 2), context), -1);
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("No Numbers available for this contact."));
    EXPECT_EQ(boxes.Boxes()[0].caption, QString());
    EXPECT_EQ(boxes.Boxes()[0].style, 0x30u);
    EXPECT_FALSE(shown);
}

// Several numbers are listed in type order with their types; Enter in the list and a
// double tap on a row both choose the selected row, "Cancel" chooses nothing.
TEST_F(ContactsAppFixture, NumberChooserChoosesTheSelectedRow)
{
    PimContactRecord two = zvtest::Contact(1, QStringLiteral("Lee Ann"), QStringLiteral("Ann"), QStringLiteral("Lee"));
    two.homeTelephoneNumber = QStringLiteral("+15550101");
    two.carTelephoneNumber = QStringLiteral("+15550110");
    two.email1Address = QStringLiteral("ann@example.org");
    Open({two});
    const int id = int32_t(kIdBase + 1);
    {
        SelectNumberDialog dialog(&owner, app.get(), id, context);
        ChooserList &list = *dialog.List();
        ASSERT_EQ(list.Rows(), 3);
        EXPECT_EQ(list.model()->index(0, 0).data().toString(), QStringLiteral("+15550101"));
        EXPECT_EQ(list.model()->index(1, 0).data().toString(), QStringLiteral("ann@example.org"));
        EXPECT_EQ(list.CurrentImageIndex(), NUMBER_HOME);
    }
    enum class How { Enter, DoubleTap, Cancel };
    const struct {
        How how;
        int expected;
    } cases[] = {{How::Enter, NUMBER_EMAIL1}, {How::DoubleTap, NUMBER_CAR}, {How::Cancel, -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.how));
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<SelectNumberDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            ChooserList &list = *dialog->List();
            switch (c.how) {
            case How::Enter:
                QTest::keyClick(&list, Qt::Key_Down);
                QTest::keyClick(&list, Qt::Key_Return);
                break;
            case How::DoubleTap: {
                const QPoint row = list.visualRect(list.model()->index(2, 0)).center();
                QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row);
                QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row);
                break;
            }
            case How::Cancel:
                QTest::keyClick(dialog, Qt::Key_Escape);
                break;
            }
        });
        EXPECT_EQ(SelectNumberDialog::Run(&owner, app.get(), boxes, id, context), c.expected);
    }
    EXPECT_TRUE(boxes.Boxes().isEmpty());
}

// A contact that cannot be fetched is not reported as having no numbers: the empty
// list waits for the user.
TEST_F(ContactsAppFixture, UnreadableContactLeavesTheListEmpty)
{
    Open({});
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<SelectNumberDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->List()->Rows(), 0);
        dialog->reject();
    });
    EXPECT_EQ(SelectNumberDialog::Run(&owner, app.get(), boxes, int32_t(kIdBase + 9), context), -1);
    EXPECT_TRUE(boxes.Boxes().isEmpty());
}

// The contact chooser lists "Last, First" in table order with the first selected; typed
// letters and translated digit keys find contacts; "Done" answers the selected id.
TEST_F(ChooserFixture, ContactChooserTypeAhead)
{
    ContactTable table;
    table.Append(Entry(kIdBase + 1, QStringLiteral("Ann"), QStringLiteral("Adams")));
    table.Append(Entry(kIdBase + 2, QStringLiteral("Bob"), QStringLiteral("Smith")));
    table.Append(Entry(kIdBase + 3, QStringLiteral("Cy"), QStringLiteral("Smythe")));
    table.Append(Entry(kIdBase + 4, QStringLiteral("Wu"), QStringLiteral("Wang")));
    table.Append(Entry(kIdBase + 5, QStringLiteral("Ива"), QStringLiteral("Петрова")));
    {
        SelectContactDialog dialog(&owner, table, context, -1);
        ChooserList &list = *dialog.List();
        ASSERT_EQ(list.Rows(), 5);
        EXPECT_EQ(list.model()->index(1, 0).data().toString(), QStringLiteral("Smith, Bob"));
        EXPECT_EQ(list.CurrentItemData(), int32_t(kIdBase + 1));
    }
    const struct {
        int layout;
        QList<int> keys;   // Qt keys typed into the list
        QString text;      // or text typed
        int expected;      // the chosen contact
    } cases[] = {
        {-1, {}, QStringLiteral("smy"), int32_t(kIdBase + 3)},
        {-1, {}, QStringLiteral("sm"), int32_t(kIdBase + 2)},
        {-1, {}, QStringLiteral("zz"), int32_t(kIdBase + 1)},  // nobody: the selection stays
        {-1, {}, QStringLiteral("пе"), int32_t(kIdBase + 5)},
        {6, {Qt::Key_1}, QString(), int32_t(kIdBase + 4)},     // "1" is W on type 6
        {-1, {Qt::Key_1}, QString(), int32_t(kIdBase + 1)},    // untranslated: no name starts with 1
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " layout " + std::to_string(c.layout));
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<SelectContactDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            for (int key : c.keys)
                QTest::keyClick(dialog->List(), Qt::Key(key));
            if (!c.text.isEmpty())
                TypeText(dialog->List(), c.text);
            QTest::keyClick(dialog, Qt::Key_F1);  // the left soft key: "Done"
        });
        EXPECT_EQ(SelectContactDialog::Run(&owner, table, context, c.layout), c.expected);
    }
}

// Names are reached through their punctuation and spaces too: "lee, b" must find
// "Lee, Bo", not stop at "Lee, Al"; "o'b" must find "O'Brien", not "Obama"; "van "
// must find "Van Dyke", listed after "Vance".
TEST_F(ChooserFixture, ContactChooserTypesPunctuationAndSpace)
{
    ContactTable table;
    table.Append(Entry(kIdBase + 1, QStringLiteral("Al"), QStringLiteral("Lee")));
    table.Append(Entry(kIdBase + 2, QStringLiteral("Bo"), QStringLiteral("Lee")));
    table.Append(Entry(kIdBase + 3, QStringLiteral("Ed"), QStringLiteral("Obama")));
    table.Append(Entry(kIdBase + 4, QStringLiteral("Fi"), QStringLiteral("O'Brien")));
    table.Append(Entry(kIdBase + 5, QStringLiteral("Gus"), QStringLiteral("Smith")));
    table.Append(Entry(kIdBase + 6, QStringLiteral("Hal"), QStringLiteral("Smith-Jones")));
    table.Append(Entry(kIdBase + 7, QStringLiteral("Jo"), QStringLiteral("Vance")));
    table.Append(Entry(kIdBase + 8, QStringLiteral("Ivo"), QStringLiteral("Van Dyke")));
    const struct {
        QString text;
        int expected;
    } cases[] = {
        {QStringLiteral("lee, b"), int32_t(kIdBase + 2)},
        {QStringLiteral("o'b"), int32_t(kIdBase + 4)},
        {QStringLiteral("smith-"), int32_t(kIdBase + 6)},
        {QStringLiteral("van "), int32_t(kIdBase + 8)},
        {QStringLiteral("vanc"), int32_t(kIdBase + 7)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<SelectContactDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            TypeText(dialog->List(), c.text);
            QTest::keyClick(dialog, Qt::Key_F1);
        });
        EXPECT_EQ(SelectContactDialog::Run(&owner, table, context, -1), c.expected);
    }
}

// On a keyboard of type 3 each digit key stands for two letters: pressed alone it is
// the first, with Alt the second. Caps Lock, Ctrl and the keypad change nothing, so
// the letter a user gets never depends on a lock or modifier left on by chance.
TEST_F(ChooserFixture, Type3KeysPickTheirLetterByAlt)
{
    ContactTable table;
    const char *const lastNames[] = {"Evans", "Reed", "Tate", "Young", "Dunn", "Ford"};
    for (int i = 0; i < 6; ++i)
        table.Append(Entry(kIdBase + 1 + i, QStringLiteral("A"), QString::fromLatin1(lastNames[i])));
    constexpr quint32 kLockMask = 2;     // X's Caps Lock state bit
    constexpr quint32 kControlMask = 4;  // X's Ctrl state bit
    const struct {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        quint32 nativeModifiers;
        int expected;
    } cases[] = {
        {"1 alone: e", Qt::Key_1, Qt::NoModifier, 0, int32_t(kIdBase + 1)},
        {"Alt+1: r", Qt::Key_1, Qt::AltModifier, 0, int32_t(kIdBase + 2)},
        {"2 alone: t", Qt::Key_2, Qt::NoModifier, 0, int32_t(kIdBase + 3)},
        {"2 with Caps Lock: still t", Qt::Key_2, Qt::NoModifier, kLockMask, int32_t(kIdBase + 3)},
        {"Alt+2: y", Qt::Key_2, Qt::AltModifier, 0, int32_t(kIdBase + 4)},
        {"4 with Ctrl: still d", Qt::Key_4, Qt::ControlModifier, kControlMask, int32_t(kIdBase + 5)},
        {"keypad 4: d", Qt::Key_4, Qt::KeypadModifier, 0, int32_t(kIdBase + 5)},
        {"Alt+4: f", Qt::Key_4, Qt::AltModifier, 0, int32_t(kIdBase + 6)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<SelectContactDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            const QString digit(QChar(u'0' + (c.key - Qt::Key_0)));
            QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, 0, 0, c.nativeModifiers, digit);
            QCoreApplication::sendEvent(dialog->List(), &press);
            QTest::keyClick(dialog, Qt::Key_F1);
        });
        EXPECT_EQ(SelectContactDialog::Run(&owner, table, context, 3), c.expected);
    }
}

// An empty table shows an empty list, and "Done" chooses no contact.
TEST_F(ChooserFixture, EmptyContactTableChoosesNothing)
{
    ContactTable table;
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<SelectContactDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->List()->Rows(), 0);
        QTest::keyClick(dialog->List(), Qt::Key_Return);
    });
    EXPECT_EQ(SelectContactDialog::Run(&owner, table, context, -1), -1);
}

// Every contact row carries the contact icon (frame 1 of the chooser's strip), 22
// pixels on screens of 240 and more, 16 on smaller ones and the 2x artwork (44) on
// large screens; a missing strip would leave the rows without an icon and their text
// unindented.
TEST_F(ChooserFixture, ContactRowsCarryTheContactIcon)
{
    ContactTable table;
    table.Append(Entry(kIdBase + 1, QStringLiteral("Ann"), QStringLiteral("Adams")));
    for (const auto &[screen, side] : {std::pair{QSize(176, 220), 16}, std::pair{QSize(240, 320), 22},
                                       std::pair{QSize(320, 240), 22}, std::pair{QSize(480, 640), 44}}) {
        SCOPED_TRACE(screen.width());
        QWidget screenOwner;
        screenOwner.setFixedSize(screen);
        const RenderContext screenContext = MakeRenderContext(settings, screen);
        SelectContactDialog dialog(&screenOwner, table, screenContext, -1);
        const QList<QPixmap> &icons = dialog.List()->Icons();
        ASSERT_GE(icons.size(), 2);
        EXPECT_EQ(icons[1].size(), QSize(side, side));
        EXPECT_LE(side, screenContext.metrics.dialogRowHeight);
        const QImage person = icons[1].toImage().convertToFormat(QImage::Format_ARGB32);
        int drawn = 0;
        for (int y = 0; y < person.height(); ++y)
            for (int x = 0; x < person.width(); ++x)
                drawn += qAlpha(person.pixel(x, y)) > 0 ? 1 : 0;
        EXPECT_GT(drawn, side * side / 4) << "frame 1 is (nearly) empty";
    }
}
