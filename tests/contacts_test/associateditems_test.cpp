// The associated items of a message: which words are listed (and how the text is cut
// into words), the icons they are listed with, the dialog's answers and the argument
// list each choice hands to the program table's commands.
#include "contacts/associateditems.h"
#include "dialogs/associateditemsdialog.h"
#include "dialogs/chooserlist.h"
#include "contacts/contacticons.h"
#include "contacts/flattenlines.h"
#include "platform/core/faultplan.h"
#include "platform/launcher/launcher.h"
#include "platform/launcher/programtable.h"
#include "platform/registry/registry.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/messageboxrecorder.h"
#include "render/rendercontext.h"
#include "resources/controlids.h"
#include "resources/menuresources.h"
#include "drawnicon.h"
#include "tempdevice.h"

#include <QApplication>
#include <QDir>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace zv;

namespace {

struct Found {
    const char *word;
    LinkKind kind;
};

// Line breaks and U+0001 become spaces (or only U+0001 when the lines are kept); nothing
// else changes and the length stays: grouping keeps the breaks for the layout, the
// word splitting must not let a word run across them.
TEST(FlattenLines, ReplacesOnlyTheSeparators)
{
    const struct {
        QString text;
        QString flattened;  // LineBreaks::ToSpaces
        QString kept;       // LineBreaks::Kept
    } cases[] = {
        {QString(), QString(), QString()},
        {QStringLiteral("a\r\nb\nc\rd"), QStringLiteral("a  b c d"), QStringLiteral("a\r\nb\nc\rd")},
        {QStringLiteral("x\x01y\x01"), QStringLiteral("x y "), QStringLiteral("x y ")},
        {QStringLiteral("tab\tstays\x02\x0b\x0c"), QStringLiteral("tab\tstays\x02\x0b\x0c"),
         QStringLiteral("tab\tstays\x02\x0b\x0c")},
        {QStringLiteral("\n\n\x01"), QStringLiteral("   "), QStringLiteral("\n\n ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        QString flat = c.text;
        FlattenLines(flat);
        EXPECT_EQ(flat, c.flattened);
        QString kept = c.text;
        FlattenLines(kept, LineBreaks::Kept);
        EXPECT_EQ(kept, c.kept);
    }
}

// The words offered are exactly the links of the text, in order: a line break splits a
// number, glued punctuation stays on the word (and so decides whether it is a link),
// a text without spaces is one word, and runs of spaces give empty words that are never
// offered.
TEST(AssociatedItems, WordSplitting)
{
    const struct {
        const char *name;
        QString text;
        std::vector<Found> items;
    } cases[] = {
        {"empty text", QString(), {}},
        {"only spaces", QStringLiteral("   "), {}},
        {"one number among words", QStringLiteral("Call me on 555-1234 today"), {{"555-1234", LINK_PHONE}}},
        {"a number broken over two lines is two words", QStringLiteral("Call 555-\n1234 or 555\r\n1234"), {}},
        {"the second line alone is a number", QStringLiteral("Line one\r\n5551234567"), {{"5551234567", LINK_PHONE}}},
        {"U+0001 separates words", QStringLiteral("see\x01www.ab.com"), {{"www.ab.com", LINK_WEB}}},
        {"a comma glued to a web address rejects it", QStringLiteral("Go to www.ab.com, then"), {}},
        {"a trailing dot rejects an e-mail address", QStringLiteral("Mail me@ex.com."), {}},
        {"glued brackets stay on a number", QStringLiteral("Ring (555)123-4567!"), {{"(555)123-4567!", LINK_PHONE}}},
        {"no spaces: the whole text is one word", QStringLiteral("me@ex.com"), {{"me@ex.com", LINK_EMAIL}}},
        {"no spaces and no link", QStringLiteral("hello,world"), {}},
        {"double spaces and tabs around words", QStringLiteral("  \t555-1234\t   www.ab.com  "),
         {{"555-1234", LINK_PHONE}, {"www.ab.com", LINK_WEB}}},
        {"every kind in text order, repeats kept", QStringLiteral("me@ex.com 555-1234 http://ex.org/a?b=c me@ex.com"),
         {{"me@ex.com", LINK_EMAIL}, {"555-1234", LINK_PHONE}, {"http://ex.org/a?b=c", LINK_WEB},
          {"me@ex.com", LINK_EMAIL}}},
        {"an address with .com is an e-mail address", QStringLiteral("ann@www.site.com"),
         {{"ann@www.site.com", LINK_EMAIL}}},
        {"seven digits beat www", QStringLiteral("www1234567.com"), {{"www1234567.com", LINK_PHONE}}},
        {"a link as the last word after a space", QStringLiteral("x www.ab.com"), {{"www.ab.com", LINK_WEB}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<AssociatedItem> items = FindAssociatedItems(c.text);
        ASSERT_EQ(items.size(), qsizetype(c.items.size()));
        for (qsizetype i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].word, QString::fromUtf8(c.items[size_t(i)].word));
            EXPECT_EQ(items[i].kind, c.items[size_t(i)].kind);
        }
        EXPECT_EQ(HasAssociatedItem(c.text), !c.items.empty());
    }
}

// A 100,000-character text without spaces is classified as one word, and one made of
// many short words is walked once: neither may be cut or lost.
TEST(AssociatedItems, LongTexts)
{
    const QString longWeb = QStringLiteral("www.ab.com/") + QString(100000, QLatin1Char('a'));
    const QList<AssociatedItem> one = FindAssociatedItems(longWeb);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].word, longWeb);
    QString many;
    for (int i = 0; i < 20000; ++i)
        many += QStringLiteral("word ");
    many += QStringLiteral("555-1234");
    const QList<AssociatedItem> last = FindAssociatedItems(many);
    ASSERT_EQ(last.size(), 1);
    EXPECT_EQ(last[0].word, QStringLiteral("555-1234"));
}

// The list shows each kind with its own icon of bitmap 122, and a row's icon is how the
// dialog knows which action to run: the mapping must hold both ways.
TEST(AssociatedItems, IconsOfTheKinds)
{
    const struct {
        LinkKind kind;
        int icon;
    } cases[] = {{LINK_PHONE, 10}, {LINK_EMAIL, 11}, {LINK_WEB, 12}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.icon);
        EXPECT_EQ(AssociatedItemIcon(c.kind), c.icon);
        EXPECT_EQ(AssociatedItemKind(c.icon), c.kind);
    }
    EXPECT_EQ(AssociatedItemIcon(LINK_NONE), -1);
    for (int other : {-1, 0, 2, 4, 5, 9, 13})
        EXPECT_EQ(AssociatedItemKind(other), LINK_NONE) << other;
}

// A registry whose program table maps each program to a command of its own, and a
// launcher that records the argument lists instead of starting them.
struct LauncherFixture : ::testing::Test {
    LauncherFixture()
    {
        for (const char *name : {kBrowserProgram, kMailProgram, kCallProgram})
            ProgramTable::Write(registry, QString::fromLatin1(name), {QString::fromLatin1(name), QStringLiteral("%1")});
    }
    QStringList Take()
    {
        QStringList last = started.isEmpty() ? QStringList() : started.takeLast();
        EXPECT_TRUE(started.isEmpty());
        started.clear();
        return last;
    }
    zvtest::TempDevice device;
    Registry registry{device.Device().RegistryPath()};
    QList<QStringList> started;
    Launcher launcher{registry, [this](const QStringList &argv) {
                          started.append(argv);
                          return true;
                      }};
};

// Each kind reaches its own program with the word in its safe URL form, and a chosen
// word is cut to 1023 characters before it is handed over.
TEST_F(LauncherFixture, ActionsOfTheKinds)
{
    const QString longNumber = QStringLiteral("555") + QString(2000, QLatin1Char('1'));
    const struct {
        AssociatedItem item;
        QStringList argv;
    } cases[] = {
        {{QStringLiteral("555-1234"), LINK_PHONE}, {QStringLiteral("tel"), QStringLiteral("tel:555-1234")}},
        {{QStringLiteral("me@ex.com"), LINK_EMAIL}, {QStringLiteral("mailto"), QStringLiteral("mailto:me@ex.com")}},
        {{QStringLiteral("www.ab.com"), LINK_WEB},
         {QStringLiteral("iexplore.exe"), QStringLiteral("http://www.ab.com")}},
        {{longNumber, LINK_PHONE}, {QStringLiteral("tel"), QStringLiteral("tel:") + longNumber.left(1023)}},
        {{QStringLiteral("555-1234"), LINK_NONE}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item.word.left(20).toStdString());
        RunAssociatedItem(launcher, c.item);
        EXPECT_EQ(Take(), c.argv);
    }
}

// A window to own the dialog, a drawing context and a message box recorder.
struct DialogFixture : LauncherFixture {
    DialogFixture()
    {
        owner.setFixedSize(240, 320);
        owner.show();
        context = MakeRenderContext(settings, QSize(240, 320));
    }
    // Answers the dialog once it shows; `answer` gets it and its list.
    void WhenShown(std::function<void(AssociatedItemsDialog &, ChooserList &)> answer)
    {
        QTimer::singleShot(0, [answer] {
            auto *dialog = qobject_cast<AssociatedItemsDialog *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "the dialog is not shown";
                return;
            }
            answer(*dialog, *dialog->List());
        });
    }
    bool Show(const std::optional<QString> &text, FaultPlan *faults = nullptr)
    {
        return ShowAssociatedItems(&owner, text, context, boxes, launcher, faults);
    }
    QWidget owner;
    Settings settings;
    RenderContext context;
    MessageBoxRecorder boxes;
};

// Without a message or without a link nothing is shown and the answer is false; with
// links the dialog lists them in text order with their icons, the first selected, below
// the 34-pixel header, under the title "Associated Items".
TEST_F(DialogFixture, RowsAndNothingToShow)
{
    bool shown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            shown = true;
            modal->close();
        }
    });
    watch.start(5);
    EXPECT_FALSE(Show(std::nullopt));
    EXPECT_FALSE(Show(QString()));
    EXPECT_FALSE(Show(QStringLiteral("Nothing to call here, e.g. 555.")));
    EXPECT_FALSE(shown);
    watch.stop();

    WhenShown([](AssociatedItemsDialog &dialog, ChooserList &list) {
        EXPECT_EQ(dialog.Title(), QStringLiteral("Associated Items"));
        ASSERT_EQ(list.Rows(), 3);
        const struct {
            const char *text;
            int icon;
        } rows[] = {{"www.ab.com", 12}, {"555-1234", 10}, {"me@ex.com", 11}};
        for (int row = 0; row < 3; ++row) {
            const QModelIndex index = list.model()->index(row, 0);
            EXPECT_EQ(index.data(Qt::DisplayRole).toString(), QString::fromUtf8(rows[row].text));
            EXPECT_EQ(index.data(ImageIndexRole).toInt(), rows[row].icon);
        }
        EXPECT_EQ(list.currentIndex().row(), 0);
        EXPECT_TRUE(list.selectionModel()->isRowSelected(0, {}));
        EXPECT_EQ(list.Icons().size(), 13);
        EXPECT_EQ(list.geometry().top(), 34);
        EXPECT_EQ(list.geometry().width(), dialog.width());
        EXPECT_EQ(list.ColumnWidth(), list.width() - list.style()->pixelMetric(QStyle::PM_ScrollBarExtent) - 6);
        dialog.reject();
    });
    EXPECT_TRUE(Show(QStringLiteral("See www.ab.com\nor call 555-1234 or me@ex.com")));
    EXPECT_TRUE(started.isEmpty());
    EXPECT_TRUE(boxes.Boxes().isEmpty());
}

// The list icons and the header picture follow the screen class: 16-pixel icons and
// the 27 x 14 picture on small and medium screens, their 2x artwork (32 pixels, 54 x 28)
// beside the large screens' 26-pixel text; the icon drawn in a row is as tall as its
// artwork draws it, within the row. Set ZV_SCREENSHOT_DIR to keep the pictures for a look.
TEST_F(DialogFixture, IconsFollowTheScreenClass)
{
    const struct {
        QSize screen;
        int side;
    } cases[] = {{QSize(176, 220), 16}, {QSize(240, 320), 16}, {QSize(320, 240), 16}, {QSize(480, 640), 32}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.screen.width());
        QWidget screenOwner;
        screenOwner.setFixedSize(c.screen);
        screenOwner.show();
        const RenderContext screenContext = MakeRenderContext(settings, c.screen);
        AssociatedItemsDialog dialog(&screenOwner, FindAssociatedItems(QStringLiteral("555-1234 me@ex.com www.ab.com")),
                                     screenContext, boxes);
        dialog.show();
        ChooserList &list = *dialog.List();
        ASSERT_EQ(list.Rows(), 3);
        ASSERT_EQ(list.Icons().size(), 13);
        for (const QPixmap &icon : list.Icons())
            EXPECT_EQ(icon.size(), QSize(c.side, c.side));
        EXPECT_EQ(AssociatedHeaderPicture(screenContext.metrics).size(), QSize(27, 14) * (c.side / 16));
        // Row 1 (the e-mail envelope) is not selected, so it stands on the background.
        const QRect drawn = zvtest::DrawnIconBounds(list, 1, c.side);
        EXPECT_GT(drawn.height(), c.side / 2);
        EXPECT_LE(drawn.height(), c.side);
        EXPECT_GT(drawn.width(), c.side / 2);
        EXPECT_LE(c.side, screenContext.metrics.dialogRowHeight);
        const QByteArray dir = qgetenv("ZV_SCREENSHOT_DIR");
        if (!dir.isEmpty()) {
            QDir().mkpath(QString::fromLocal8Bit(dir));
            dialog.grab().save(QString::fromLocal8Bit(dir) +
                               QStringLiteral("/associated-items-%1x%2.png").arg(c.screen.width()).arg(c.screen.height()));
        }
        dialog.close();
    }
    EXPECT_TRUE(boxes.Boxes().isEmpty());
}

// Each way of closing the dialog: "Cancel" and Back start nothing but still answer true;
// "Done", Enter and a double tap start the selected row's action; "Done" with no row
// selected keeps the dialog open.
TEST_F(DialogFixture, Answers)
{
    enum class How { Cancel, Back, Done, Enter, DoubleTap, DoneWithoutSelection };
    const QString text = QStringLiteral("555-1234 me@ex.com www.ab.com");
    const struct {
        const char *name;
        How how;
        int row;
        QStringList argv;
    } cases[] = {
        {"Cancel", How::Cancel, 1, {}},
        {"Back", How::Back, 1, {}},
        {"Done on the number", How::Done, 0, {QStringLiteral("tel"), QStringLiteral("tel:555-1234")}},
        {"Enter on the address", How::Enter, 1, {QStringLiteral("mailto"), QStringLiteral("mailto:me@ex.com")}},
        {"double tap on the web address", How::DoubleTap, 2,
         {QStringLiteral("iexplore.exe"), QStringLiteral("http://www.ab.com")}},
        {"Done without a row, then Cancel", How::DoneWithoutSelection, 0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WhenShown([&c](AssociatedItemsDialog &dialog, ChooserList &list) {
            list.SelectRow(c.row);
            const QPoint row = list.visualRect(list.model()->index(c.row, 0)).center();
            switch (c.how) {
            case How::Cancel:
                QTest::keyClick(&dialog, Qt::Key_F2);
                break;
            case How::Back:
                QTest::keyClick(&list, Qt::Key_Escape);
                break;
            case How::Done:
                QTest::keyClick(&dialog, Qt::Key_F1);
                break;
            case How::Enter:
                QTest::keyClick(&list, Qt::Key_Return);
                break;
            case How::DoubleTap:
                QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row);
                QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row);
                break;
            case How::DoneWithoutSelection:
                list.setCurrentIndex(QModelIndex());
                QTest::keyClick(&dialog, Qt::Key_F1);
                EXPECT_TRUE(dialog.isVisible());
                EXPECT_FALSE(dialog.Chosen().has_value());
                QTest::keyClick(&dialog, Qt::Key_F2);
                break;
            }
        });
        EXPECT_TRUE(Show(text));
        EXPECT_EQ(Take(), c.argv);
    }
}

// When the list's column cannot be added the user is told so, with the system's own
// words, and the dialog still opens and works.
TEST_F(DialogFixture, ColumnProblemStillOpens)
{
    FaultPlan faults{kAssociatedItemsFaultPoints};
    faults.Fail("AssociatedItems.AddColumn", E_FAIL, 1);
    WhenShown([](AssociatedItemsDialog &dialog, ChooserList &list) {
        EXPECT_EQ(list.Rows(), 1);
        QTest::keyClick(&dialog, Qt::Key_F1);
    });
    EXPECT_TRUE(Show(QStringLiteral("call 555-1234"), &faults));
    ASSERT_EQ(boxes.Boxes().size(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("Item Contact - Column Add Problem"));
    EXPECT_EQ(boxes.Boxes()[0].caption, QString());
    EXPECT_EQ(boxes.Boxes()[0].style, 0x30u);
    EXPECT_EQ(Take(), (QStringList{QStringLiteral("tel"), QStringLiteral("tel:555-1234")}));
}

}  // namespace
