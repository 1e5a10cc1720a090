#include "dialogs/pickerdialog.h"

#include "compose/quicktextfile.h"
#include "compose/quicktextlist.h"
#include "dialogs/textentrydialog.h"
#include "contacts/contacticons.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/messageboxrecorder.h"
#include "render/emoticons.h"
#include "render/rendercontext.h"
#include "render/softkeybar.h"
#include "resources/menuresources.h"
#include "settings/settings.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// A device folder's quick texts (the defaults of a first start) and what the picker
// needs around it.
struct PickerFixture {
    explicit PickerFixture(QSize screen = QSize(240, 320)) : context(zv::MakeRenderContext(settings, screen))
    {
        const zv::ContactIcons icons = zv::LoadContactIcons(context.metrics);
        zv::UseSharedIcons(context, icons.defaultContactPicture, icons.numberTypeIcons, icons.emoticonIcons);
        owner.setFixedSize(screen);
        texts.LoadQuickTexts();
    }
    QString FileContents() const
    {
        QFile file(texts.Path());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<none>");
    }

    QTemporaryDir dir;
    zv::FaultPlan faults{zv::kQuickTextFaultPoints};
    zv::QuickTextList texts{dir.filePath("textinfo.dat"), faults};
    zv::MessageBoxRecorder boxes;
    zv::Settings settings;
    zv::RenderContext context;
    QWidget owner;
};

QStringList Rows(const QListWidget &list)
{
    QStringList rows;
    for (int i = 0; i < list.count(); ++i)
        rows << list.item(i)->text();
    return rows;
}

int SelectedRow(const QListWidget &list)
{
    const QList<QListWidgetItem *> selected = list.selectedItems();
    return selected.isEmpty() ? -1 : list.row(selected.first());
}

// Chooses menu item `id` through the "Menu" soft key, as the user does.
void ChooseFromMenu(zv::PickerDialog &dialog, int id)
{
    const QString label = id == zv::IDM_NEW_TEXT      ? QStringLiteral("New Text")
                          : id == zv::IDM_REMOVE_TEXT ? QStringLiteral("Remove Text")
                                                      : QStringLiteral("Cancel");
    dialog.Bar()->SetPopupRunner([label](QMenu &menu) {
        for (QAction *action : menu.actions()) {
            if (action->text() == label && action->isEnabled())
                action->trigger();
        }
    });
    dialog.Bar()->PressRight();
}

// Answers the next "New Text Option" dialog with `entry` ("Done"), or cancels it.
void AnswerNewText(const QString &entry, bool done = true)
{
    QTimer::singleShot(0, [entry, done] {
        auto *dialog = qobject_cast<zv::TextEntryDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Title(), "New Text Option");
        EXPECT_EQ(dialog->Label()->text(), "Enter Text");
        EXPECT_TRUE(dialog->Edit()->text().isEmpty());
        dialog->Edit()->setText(entry);
        QTest::keyClick(dialog->Edit(), done ? Qt::Key_F1 : Qt::Key_F2);
    });
}

using Actions = std::function<void(zv::PickerDialog &)>;

// Runs the picker as a caller does and performs `actions` once it is up; a picker the
// actions left open is closed with -99 so that a fault cannot hang the test.
int RunWith(PickerFixture &f, zv::PickerMode mode, QString *picked, const Actions &actions)
{
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<zv::PickerDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        actions(*dialog);
        if (dialog->isVisible())
            dialog->done(-99);
    });
    return zv::PickerDialog::Run(&f.owner, f.context, f.texts, f.boxes, mode, picked);
}

// The picker shows the list the command asked for, under its own title, with the first
// row ready to pick; with no quick texts the user sees why nothing can be picked.
TEST(PickerDialog, ShowsTheListOfItsMode)
{
    const struct {
        const char *name;
        zv::PickerMode mode;
        bool emptyList;
        QString title;
        QStringList rows;
        int selected;
    } cases[] = {
        {"quick texts", zv::PickerMode::Texts, false, "Select Text", zv::QuickTextList::DefaultTexts(), 0},
        {"emoticons", zv::PickerMode::Emoticons, false, "Select Emoticon", zv::EmoticonPickerCodes(), 0},
        {"emoticons with no quick texts", zv::PickerMode::Emoticons, true, "Select Emoticon",
         zv::EmoticonPickerCodes(), 0},
        {"no quick texts", zv::PickerMode::Texts, true, "Select Text", {"No Text Available."}, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PickerFixture f;
        while (c.emptyList && !f.texts.Texts().isEmpty())
            f.texts.RemoveAt(0);
        QString picked;
        zv::PickerDialog dialog(&f.owner, f.context, f.texts, f.boxes, c.mode, &picked);
        EXPECT_EQ(dialog.size(), QSize(240, 320));
        EXPECT_EQ(dialog.Title(), c.title);
        ASSERT_NE(dialog.Bar(), nullptr);
        EXPECT_EQ(dialog.Bar()->MenuId(), zv::MENU_TEXT_CHOOSER);
        EXPECT_EQ(dialog.Bar()->LeftText(), "Done");
        EXPECT_EQ(Rows(*dialog.List()), c.rows);
        EXPECT_EQ(SelectedRow(*dialog.List()), c.selected);
    }
    EXPECT_EQ(zv::EmoticonPickerCodes(), (QStringList{":-)", ";-)", ":-D", ":-p", ":-(", ":-o", "lol", ":-s",
                                                      ":'(", ":-@", "+o(", ":-|", ":-$", "(y)", "(n)"}));
}

// The fifteen emoticons are a grid that shows them all at once on every screen, with
// the selected one's code below it; the arrows move along the rows and between them.
TEST(PickerDialog, EmoticonsAreAGridWithTheSelectedCode)
{
    for (const QSize screen : {QSize(176, 220), QSize(240, 320), QSize(320, 240), QSize(480, 640)}) {
        SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height());
        PickerFixture f(screen);
        QString picked;
        zv::PickerDialog dialog(&f.owner, f.context, f.texts, f.boxes, zv::PickerMode::Emoticons, &picked);
        dialog.show();
        QApplication::processEvents();
        QListWidget &grid = *dialog.List();
        ASSERT_EQ(grid.count(), 15);
        const QRect visible = grid.viewport()->rect();
        for (int i = 0; i < grid.count(); ++i)
            EXPECT_TRUE(visible.contains(grid.visualItemRect(grid.item(i)))) << "cell " << i << " off screen";
        EXPECT_EQ(grid.visualItemRect(grid.item(5)).top(), grid.visualItemRect(grid.item(0)).bottom() + 1)
            << "five to a row";
        ASSERT_NE(dialog.CodeLine(), nullptr);
        EXPECT_TRUE(dialog.CodeLine()->isVisible());
        EXPECT_EQ(dialog.CodeLine()->text(), ":-)");
        const struct { Qt::Key key; int row; const char *code; } steps[] = {
            {Qt::Key_Right, 1, ";-)"}, {Qt::Key_Down, 6, "lol"}, {Qt::Key_Left, 5, ":-o"},
            {Qt::Key_Down, 10, "+o("}, {Qt::Key_Up, 5, ":-o"}, {Qt::Key_Up, 0, ":-)"},
        };
        for (const auto &step : steps) {
            QTest::keyClick(&grid, step.key);
            EXPECT_EQ(SelectedRow(grid), step.row);
            EXPECT_EQ(dialog.CodeLine()->text(), QString::fromLatin1(step.code));
        }
        const QString pictures = qEnvironmentVariable("ZV_SCREENSHOT_DIR");
        if (!pictures.isEmpty()) {
            QTest::keyClick(&grid, Qt::Key_Right);
            QDir().mkpath(pictures);
            dialog.grab().save(pictures + QStringLiteral("/quicktexts-picker-emoticons-%1x%2.png")
                                              .arg(screen.width())
                                              .arg(screen.height()));
        }
        dialog.close();
    }
}

// Emoticon codes are fixed: the items that change the quick texts are greyed there,
// and offered when the picker shows the quick texts.
TEST(PickerDialog, TextItemsGreyedForEmoticons)
{
    for (const zv::PickerMode mode : {zv::PickerMode::Texts, zv::PickerMode::Emoticons}) {
        const bool texts = mode == zv::PickerMode::Texts;
        SCOPED_TRACE(texts ? "texts" : "emoticons");
        PickerFixture f;
        QString picked;
        zv::PickerDialog dialog(&f.owner, f.context, f.texts, f.boxes, mode, &picked);
        bool newText = !texts;
        bool removeText = !texts;
        dialog.Bar()->SetPopupRunner([&](QMenu &) {
            newText = dialog.Bar()->IsItemEnabled(zv::IDM_NEW_TEXT);
            removeText = dialog.Bar()->IsItemEnabled(zv::IDM_REMOVE_TEXT);
        });
        dialog.Bar()->PressRight();
        EXPECT_EQ(newText, texts);
        EXPECT_EQ(removeText, texts);
        EXPECT_TRUE(dialog.Bar()->IsItemEnabled(zv::IDM_CANCEL));
    }
}

// "Done", Enter and a double tap pick the selected row; cancelling picks nothing, and
// the "No Text Available." row is never inserted as if it were a text.
TEST(PickerDialog, PicksTheSelectedRow)
{
    const struct {
        const char *name;
        zv::PickerMode mode;
        bool emptyList;
        Actions actions;
        int result;
        QString picked;
    } cases[] = {
        {"Done on the first row", zv::PickerMode::Texts, false,
         [](zv::PickerDialog &d) { d.Bar()->PressLeft(); }, zv::IDM_EXIT_DONE, "Are you Around?"},
        {"Down then Enter", zv::PickerMode::Texts, false,
         [](zv::PickerDialog &d) {
             QTest::keyClick(d.List(), Qt::Key_Down);
             QTest::keyClick(d.List(), Qt::Key_Return);
         },
         zv::IDM_EXIT_DONE, "Call "},
        {"double tap on an emoticon", zv::PickerMode::Emoticons, false,
         [](zv::PickerDialog &d) {
             const QRect rect = d.List()->visualItemRect(d.List()->item(2));
             QTest::mouseClick(d.List()->viewport(), Qt::LeftButton, {}, rect.center());
             QTest::mouseDClick(d.List()->viewport(), Qt::LeftButton, {}, rect.center());
         },
         zv::IDM_EXIT_DONE, ":-D"},
        {"F1 on the last emoticon", zv::PickerMode::Emoticons, false,
         [](zv::PickerDialog &d) {
             QTest::keyClick(d.List(), Qt::Key_End);
             QTest::keyClick(d.List(), Qt::Key_F1);
         },
         zv::IDM_EXIT_DONE, "(n)"},
        {"nothing selected", zv::PickerMode::Texts, false,
         [](zv::PickerDialog &d) {
             d.List()->clearSelection();
             d.Bar()->PressLeft();
         },
         zv::IDM_EXIT_DONE, ""},
        {"the No Text Available. row", zv::PickerMode::Texts, true,
         [](zv::PickerDialog &d) {
             d.List()->setCurrentRow(0);
             d.Bar()->PressLeft();
         },
         zv::IDM_EXIT_DONE, ""},
        {"Cancel from the menu", zv::PickerMode::Texts, false,
         [](zv::PickerDialog &d) { ChooseFromMenu(d, zv::IDM_CANCEL); }, zv::IDM_CANCEL, "unchanged"},
        {"Back cancels", zv::PickerMode::Emoticons, false,
         [](zv::PickerDialog &d) { QTest::keyClick(d.List(), Qt::Key_Escape); }, zv::IDM_CANCEL, "unchanged"},
        {"closing the window", zv::PickerMode::Texts, false, [](zv::PickerDialog &d) { d.close(); },
         zv::IDCANCEL, "unchanged"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        PickerFixture f;
        while (c.emptyList && !f.texts.Texts().isEmpty())
            f.texts.RemoveAt(0);
        QString picked = "unchanged";
        EXPECT_EQ(RunWith(f, c.mode, &picked, c.actions), c.result);
        EXPECT_EQ(picked, c.picked);
    }
    PickerFixture f;
    EXPECT_EQ(zv::PickerDialog::Run(&f.owner, f.context, f.texts, f.boxes, zv::PickerMode::Texts, nullptr), -1);
}

// A drag of the pen scrolls a long list and leaves the selection on the row it began
// on: the list's own drag would select row after row and never scroll.
TEST(PickerDialog, DragScrollsTheList)
{
    PickerFixture f;
    for (int i = 0; i < 20; ++i)
        f.texts.InsertSorted(QStringLiteral("Text %1").arg(i, 2, 10, QLatin1Char('0')));
    QString picked;
    RunWith(f, zv::PickerMode::Texts, &picked, [](zv::PickerDialog &d) {
        QListWidget *list = d.List();
        QWidget *viewport = list->viewport();
        ASSERT_GT(list->verticalScrollBar()->maximum(), 0) << "the list must be longer than the screen";
        const QRect first = list->visualItemRect(list->item(0));
        const QPoint start = first.center();
        const QPoint end = start + QPoint(0, 3 * first.height());
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        QMouseEvent move(QEvent::MouseMove, QPointF(end), viewport->mapToGlobal(QPointF(end)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
        EXPECT_GT(list->verticalScrollBar()->value(), 0);
        EXPECT_EQ(SelectedRow(*list), 0);
    });
}

// The user's own texts are kept: a new one appears at its sorted place, selected, and
// is in the file at once; removing the last one leaves the "No Text Available." row,
// and a new text then replaces that row.
TEST(PickerDialog, NewAndRemoveTextChangeTheFile)
{
    PickerFixture f;
    QString picked;
    RunWith(f, zv::PickerMode::Texts, &picked, [&](zv::PickerDialog &d) {
        AnswerNewText("Busy now");
        ChooseFromMenu(d, zv::IDM_NEW_TEXT);
        EXPECT_EQ(Rows(*d.List()), (QStringList{"Are you Around?", "Busy now", "Call ", "lol", "Sounds good"}));
        EXPECT_EQ(SelectedRow(*d.List()), 1);
        EXPECT_EQ(f.FileContents(), "5\nAre you Around?\nBusy now\nCall \nlol\nSounds good\n");

        // An empty entry or a cancelled one adds nothing.
        AnswerNewText("");
        ChooseFromMenu(d, zv::IDM_NEW_TEXT);
        AnswerNewText("Never", false);
        ChooseFromMenu(d, zv::IDM_NEW_TEXT);
        EXPECT_EQ(f.texts.Texts().size(), 5);

        d.List()->setCurrentRow(2);
        ChooseFromMenu(d, zv::IDM_REMOVE_TEXT);
        EXPECT_EQ(Rows(*d.List()), (QStringList{"Are you Around?", "Busy now", "lol", "Sounds good"}));
        EXPECT_EQ(SelectedRow(*d.List()), 0);
        for (int i = 0; i < 4; ++i)
            ChooseFromMenu(d, zv::IDM_REMOVE_TEXT);
        EXPECT_EQ(Rows(*d.List()), QStringList{"No Text Available."});
        EXPECT_EQ(f.FileContents(), "0\n");
        // Remove Text on the "No Text Available." row changes nothing.
        d.List()->setCurrentRow(0);
        ChooseFromMenu(d, zv::IDM_REMOVE_TEXT);
        EXPECT_EQ(Rows(*d.List()), QStringList{"No Text Available."});

        AnswerNewText(QString::fromUtf8("\xd0\x94\xd0\xb0 :-)"));
        ChooseFromMenu(d, zv::IDM_NEW_TEXT);
        EXPECT_EQ(Rows(*d.List()), QStringList{QString::fromUtf8("\xd0\x94\xd0\xb0 :-)")});
        EXPECT_EQ(SelectedRow(*d.List()), 0);
        d.Bar()->PressLeft();
    });
    EXPECT_EQ(picked, QString::fromUtf8("\xd0\x94\xd0\xb0 :-)"));
    zv::QuickTextList restarted(f.texts.Path(), f.faults);
    restarted.LoadQuickTexts();
    EXPECT_EQ(restarted.Texts(), QStringList{QString::fromUtf8("\xd0\x94\xd0\xb0 :-)")});
    EXPECT_TRUE(f.boxes.Boxes().isEmpty());
}

// Whether "New Text" and "Remove Text" are offered when the "Menu" opens.
std::pair<bool, bool> ChangeItemsEnabled(zv::PickerDialog &dialog)
{
    std::pair<bool, bool> enabled{true, true};
    dialog.Bar()->SetPopupRunner([&](QMenu &) {
        enabled = {dialog.Bar()->IsItemEnabled(zv::IDM_NEW_TEXT), dialog.Bar()->IsItemEnabled(zv::IDM_REMOVE_TEXT)};
    });
    dialog.Bar()->PressRight();
    return enabled;
}

// Quick texts whose file could not be read are the user's all the same: the picker says
// so once in the run (not on every "Insert Text", and not for emoticons), shows the list
// it had, offers neither "New Text" nor "Remove Text", and the file stays as it was.
TEST(PickerDialog, UnreadableTextsAreToldOnceAndKept)
{
    PickerFixture f;
    const QByteArray latin1 = "2\nCaf\xe9\nlol\n";
    {
        QFile file(f.texts.Path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(latin1);
    }
    f.texts.LoadQuickTexts();
    ASSERT_FALSE(f.texts.CanChange());
    for (const zv::PickerMode mode : {zv::PickerMode::Emoticons, zv::PickerMode::Texts, zv::PickerMode::Texts}) {
        QString picked;
        RunWith(f, mode, &picked, [&](zv::PickerDialog &d) {
            const bool texts = mode == zv::PickerMode::Texts;
            if (texts) {
                EXPECT_EQ(Rows(*d.List()), zv::QuickTextList::DefaultTexts()) << "the list read before is kept";
            }
            EXPECT_EQ(ChangeItemsEnabled(d), std::make_pair(false, false));
            ChooseFromMenu(d, zv::IDM_NEW_TEXT);
            ChooseFromMenu(d, zv::IDM_REMOVE_TEXT);
        });
    }
    ASSERT_EQ(f.boxes.Boxes().size(), 1);
    EXPECT_EQ(f.boxes.Boxes()[0].text, "Error: Quick Texts could not be Read.");
    EXPECT_EQ(f.boxes.Boxes()[0].caption, "");
    EXPECT_EQ(f.boxes.Boxes()[0].style, zv::MB_ICONWARNING);
    EXPECT_EQ(f.boxes.Boxes()[0].owner, &f.owner);
    QFile file(f.texts.Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), latin1);
}

// A change that did not reach the file would be gone at the next start: the user is
// told at once, each time, and the file keeps what it had.
TEST(PickerDialog, FailedSaveIsReported)
{
    PickerFixture f;
    const QString before = f.FileContents();
    f.faults.Fail("QuickTexts.Rename", zv::E_FAIL, 2);
    QString picked;
    RunWith(f, zv::PickerMode::Texts, &picked, [&](zv::PickerDialog &d) {
        EXPECT_EQ(ChangeItemsEnabled(d), std::make_pair(true, true));
        AnswerNewText("Busy now");
        ChooseFromMenu(d, zv::IDM_NEW_TEXT);
        d.List()->setCurrentRow(0);
        ChooseFromMenu(d, zv::IDM_REMOVE_TEXT);
    });
    ASSERT_EQ(f.boxes.Boxes().size(), 2);
    for (const zv::RecordedBox &box : f.boxes.Boxes()) {
        EXPECT_EQ(box.text, "Error: Quick Texts could not be Saved.");
        EXPECT_EQ(box.style, zv::MB_ICONWARNING);
        EXPECT_TRUE(box.caption.isEmpty());
    }
    EXPECT_EQ(f.FileContents(), before);
}

}  // namespace
