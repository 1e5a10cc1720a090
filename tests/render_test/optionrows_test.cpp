// The Options list: the key rules on the rows, the list's keys and taps, and the row
// geometry that the drawing and the taps share.
#include "options/optionlist.h"
#include "options/optionrowkeys.h"
#include "render/colorshade.h"
#include "options/optionrowpainter.h"
#include "options/optiontexteditor.h"
#include "render/readablecolor.h"
#include "settings/colorthemes.h"
#include "renderfixture.h"
#include "resources/bitmaps.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace zv;

namespace {

OptionRow Row(int kind, QStringList choices = {}, int value = 0)
{
    OptionRow row;
    row.label = QStringLiteral("Row %1").arg(kind);
    row.kind = kind;
    row.icon = 12;
    row.choices = std::move(choices);
    row.choice = kind == OPTION_CHOICE ? value : -1;
    row.checked = kind == OPTION_ON_OFF ? value : 0;
    return row;
}

const QStringList kABC = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};

// Up and Down never land on a spacer and stop at the ends; the keys rely on -1 there
// to leave the selection where it is.
TEST(OptionRowKeys, StepsOverSpacersAndStopsAtTheEnds)
{
    OptionRowTable rows;
    for (int kind : {OPTION_SPACER, OPTION_ON_OFF, OPTION_SPACER, OPTION_SPACER, OPTION_CHOICE, OPTION_SPACER})
        rows.Append(Row(kind));
    const std::tuple<int, int, int> cases[] = {
        {-1, 1, 1},   // no selection: Down finds the first selectable row
        {1, 1, 4},    // two spacers skipped
        {4, -1, 1},
        {1, -1, -1},  // only a spacer above: nothing
        {4, 1, -1},   // only a spacer below: nothing
        {1, 0, -1},   // not a step
    };
    for (const auto &[from, step, expected] : cases) {
        SCOPED_TRACE(testing::Message() << from << " step " << step);
        EXPECT_EQ(FindSelectableRow(rows, from, step), expected);
    }
    EXPECT_EQ(FindSelectableRow(OptionRowTable(), -1, 1), -1);
}

// Left on the first choice shows the last and Right on the last the first; a stored
// value outside the choices (CLRTHEME 99) still leads somewhere sensible.
TEST(OptionRowKeys, ChoicesWrapAndOthersIgnoreTheArrows)
{
    const std::tuple<int, int, int> wraps[] = {{0, -1, 2}, {2, 1, 0}, {1, 1, 2}, {1, -1, 0},
                                               {99, 1, 0}, {99, -1, 2}, {-1, 1, 0}, {-1, -1, 2}};
    for (const auto &[from, step, expected] : wraps) {
        SCOPED_TRACE(testing::Message() << from << " step " << step);
        OptionRow row = Row(OPTION_CHOICE, kABC, from);
        EXPECT_TRUE(StepOptionChoice(row, step));
        EXPECT_EQ(row.choice, expected);
    }
    OptionRow readOnly = Row(OPTION_CHOICE, kABC, 1);
    readOnly.readOnly = 1;
    OptionRow noChoices = Row(OPTION_CHOICE, {}, 0);
    OptionRow onOff = Row(OPTION_ON_OFF, {}, 1);
    for (OptionRow *row : {&readOnly, &noChoices, &onOff}) {
        const OptionRow before = *row;
        EXPECT_FALSE(StepOptionChoice(*row, 1));
        EXPECT_EQ(row->choice, before.choice);
        EXPECT_EQ(row->checked, before.checked);
    }
    OptionRow choice = Row(OPTION_CHOICE, kABC, 1);
    EXPECT_FALSE(ToggleOptionRow(choice)) << "Return on a choice row does nothing";
    OptionRow box = Row(OPTION_ON_OFF, {}, 0);
    EXPECT_TRUE(ToggleOptionRow(box));
    EXPECT_EQ(box.checked, 1);
    EXPECT_TRUE(ToggleOptionRow(box));
    EXPECT_EQ(box.checked, 0);
    box.readOnly = 1;
    EXPECT_FALSE(ToggleOptionRow(box));
}

// What the list's text rows ask for, and what the test answers.
class ScriptedEditor : public OptionTextEditor {
public:
    bool EditOptionText(QString *text) override
    {
        ++asked;
        shown = *text;
        if (answer.isNull())
            return false;
        *text = answer;
        return true;
    }
    int asked = 0;
    QString shown;
    QString answer;  // null: the edit is cancelled
};

class OptionListTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const OptionRow &row : {Row(OPTION_CHOICE, kABC, 0), Row(OPTION_SPACER), Row(OPTION_ON_OFF, {}, 0),
                                     Row(OPTION_CHOICE, kABC, 1), Row(OPTION_TEXT_EDITED), Row(OPTION_COLOR)})
            rows.Append(row);
        rows.At(kReadOnly)->readOnly = 1;
        rows.At(kText)->valueText = QStringLiteral("old");
        list = std::make_unique<OptionList>(rows, context, LoadIconStrip(IDB_OPTION_ICONS, QSize(12, 12)), &editor,
                                            nullptr);
        list->resize(240, 250);
        list->ReloadRows();
        list->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(list.get()));
    }
    void Keys(std::initializer_list<Qt::Key> keys)
    {
        for (Qt::Key key : keys)
            QTest::keyClick(list.get(), key);
    }
    // A tap at x = `x(positions)` in the middle of item `item`'s height.
    void Tap(int item, const std::function<int(const OptionRowPositions &)> &x)
    {
        const QRect rect = list->visualRect(list->model()->index(item, 0));
        const OptionRowPositions at = OptionRowPositions::For(rect, list->LabelRect(rect), *rows.At(item),
                                                              QFontMetrics(context.listFont), context.metrics);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(x(at), rect.center().y()));
    }

    static constexpr int kChoice = 0, kSpacer = 1, kOnOff = 2, kReadOnly = 3, kText = 4, kColor = 5;
    Settings settings = zvtest::ThemedSettings(6);
    RenderContext context = zvtest::TestContext(settings, QSize(240, 320));
    OptionRowTable rows;
    ScriptedEditor editor;
    std::unique_ptr<OptionList> list;
};

// The keys as a user presses them: the focus selects the first row, Down skips the
// spacer, Left/Right wrap, Return toggles and edits, and read-only rows stay put.
TEST_F(OptionListTest, KeysChangeTheRowsInTheTable)
{
    list->setFocus();
    EXPECT_EQ(list->SelectedItem(), kChoice);
    Keys({Qt::Key_Up});
    EXPECT_EQ(list->SelectedItem(), kChoice) << "Up on the first row changes nothing";
    Keys({Qt::Key_Left});
    EXPECT_EQ(rows.At(kChoice)->choice, 2);
    Keys({Qt::Key_Right, Qt::Key_Return});
    EXPECT_EQ(rows.At(kChoice)->choice, 0) << "Return on a choice row does nothing";
    Keys({Qt::Key_Down});
    EXPECT_EQ(list->SelectedItem(), kOnOff);
    Keys({Qt::Key_Return, Qt::Key_Left});
    EXPECT_EQ(rows.At(kOnOff)->checked, 1);
    Keys({Qt::Key_Down, Qt::Key_Right, Qt::Key_Left, Qt::Key_Return});
    EXPECT_EQ(rows.At(kReadOnly)->choice, 1);
    Keys({Qt::Key_Down, Qt::Key_Right});
    EXPECT_EQ(editor.asked, 0);
    editor.answer = QStringLiteral("new");
    Keys({Qt::Key_Return});
    EXPECT_EQ(editor.asked, 1);
    EXPECT_EQ(editor.shown, QStringLiteral("old"));
    EXPECT_EQ(rows.At(kText)->valueText, QStringLiteral("new"));
    editor.answer = QString();
    Keys({Qt::Key_Return});
    EXPECT_EQ(rows.At(kText)->valueText, QStringLiteral("new")) << "a cancelled edit keeps the text";
    Keys({Qt::Key_Down, Qt::Key_Down, Qt::Key_Return});
    EXPECT_EQ(list->SelectedItem(), kColor) << "Down on the last row changes nothing";
    for (Qt::Key key : {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}) {
        Keys({key});
        EXPECT_NE(list->SelectedItem(), kSpacer);
    }
    EXPECT_EQ(list->SelectedItem(), kChoice);
}

// Taps act on the value areas only, as drawn: the box toggles, the left half of a
// choice goes back and the right half on, the edit button edits; a read-only row and a
// tap on the caption change nothing, and a tap below every row selects nothing.
TEST_F(OptionListTest, TapsOnTheValueAreas)
{
    Tap(kOnOff, [](const OptionRowPositions &at) { return at.tickBox.center().x(); });
    EXPECT_EQ(rows.At(kOnOff)->checked, 1);
    EXPECT_EQ(list->SelectedItem(), kOnOff);
    Tap(kOnOff, [](const OptionRowPositions &at) { return at.label.left() + 2; });
    EXPECT_EQ(rows.At(kOnOff)->checked, 1);
    Tap(kChoice, [](const OptionRowPositions &at) { return at.leftArrowX + 2; });
    EXPECT_EQ(rows.At(kChoice)->choice, 2);
    Tap(kChoice, [](const OptionRowPositions &at) { return at.rightArrowX + 2; });
    EXPECT_EQ(rows.At(kChoice)->choice, 0);
    Tap(kReadOnly, [](const OptionRowPositions &at) { return at.rightArrowX + 2; });
    EXPECT_EQ(rows.At(kReadOnly)->choice, 1);
    editor.answer = QStringLiteral("tapped");
    Tap(kText, [](const OptionRowPositions &at) { return at.editBox.center().x(); });
    EXPECT_EQ(rows.At(kText)->valueText, QStringLiteral("tapped"));
    const int selected = list->SelectedItem();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(100, list->viewport()->height() - 2));
    EXPECT_EQ(list->SelectedItem(), selected);
}

// A drag of the pen scrolls a long list as every list does; a double tap on a box is two
// taps, not a third change through Enter.
TEST_F(OptionListTest, DragScrollsAndDoubleTapIsTwoTaps)
{
    for (int i = 0; i < 20; ++i)
        rows.Append(Row(OPTION_ON_OFF));
    list->ReloadRows();
    list->resize(240, 100);
    const QRect first = list->visualRect(list->model()->index(0, 0));
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, QPoint(20, first.center().y()));
    QMouseEvent move(QEvent::MouseMove, QPointF(20, first.center().y() + 2 * first.height()),
                     list->viewport()->mapToGlobal(QPointF(20, first.center().y() + 2 * first.height())),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &move);
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, QPoint(20, first.center().y() + 2 * first.height()));
    EXPECT_GT(list->verticalScrollBar()->value(), 0);

    list->verticalScrollBar()->setValue(0);
    const QRect box = list->visualRect(list->model()->index(kOnOff, 0));
    const OptionRowPositions at = OptionRowPositions::For(box, list->LabelRect(box), *rows.At(kOnOff),
                                                          QFontMetrics(context.listFont), context.metrics);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at.tickBox.center());
    EXPECT_EQ(rows.At(kOnOff)->checked, 0) << "two taps toggle twice";
}

// Drawing and taps share one geometry: on every screen class and for long and short
// values, what is drawn lies inside its tap area and inside the row, and the caption
// stops before the value begins.
TEST(OptionRowPositions, DrawnPartsLieInsideTheirTapAreas)
{
    const QFont font = QFont(QStringLiteral("Segoe Condensed"));
    const QFontMetrics metrics(font);
    for (bool large : {false, true}) {
        const LayoutMetrics sizes = LayoutMetrics::ForScreen(large ? QSize(480, 640) : QSize(176, 220));
        const int height = large ? 46 : 26;
        const int iconSide = large ? 23 : 12;
        const int width = large ? 480 : 176;
        const QRect rowRect(0, 3 * height, width - 16, height);
        const QRect label(iconSide + 4, rowRect.top(), width - 16 - iconSide - 4, height);
        for (const QString &choice : {QStringLiteral("20"), QStringLiteral("Dark Green"), QStringLiteral("Rectangle")}) {
            SCOPED_TRACE(testing::Message() << (large ? "large " : "small ") << choice.toStdString());
            OptionRow row = Row(OPTION_CHOICE, {choice}, 0);
            row.label = QStringLiteral("Message Font Height");
            const OptionRowPositions at = OptionRowPositions::For(rowRect, label, row, metrics, sizes);
            EXPECT_TRUE(rowRect.contains(at.valueArea));
            EXPECT_TRUE(at.valueArea.contains(QRect(at.leftArrowX, at.arrowY, iconSide, iconSide)));
            EXPECT_TRUE(at.valueArea.contains(QRect(at.rightArrowX, at.arrowY, iconSide, iconSide)));
            EXPECT_TRUE(at.valueArea.contains(at.choiceText));
            EXPECT_LE(at.leftArrowX + iconSide, at.choiceText.left());
            EXPECT_LE(at.choiceText.right(), at.rightArrowX);
            EXPECT_LT(at.label.right(), at.valueArea.left());
            EXPECT_GE(at.icon.y() + iconSide, rowRect.top());
            EXPECT_LE(at.icon.y() + iconSide, rowRect.bottom() + 1);
        }
        OptionRow box = Row(OPTION_ON_OFF);
        const OptionRowPositions at = OptionRowPositions::For(rowRect, label, box, metrics, sizes);
        EXPECT_TRUE(at.tickTap.contains(at.tickBox));
        EXPECT_GE(at.tickBox.width(), iconSide);
        EXPECT_LT(at.label.right(), at.tickBox.left());
        EXPECT_TRUE(at.editTap.contains(at.editBox));
    }
}

// A spacer is the background alone; a ticked box differs from an empty one only in the
// box; a selected row is drawn in the selection colour; on every screen class.
TEST(DrawOptionRow, SpacerTickBoxAndSelection)
{
    for (QSize screen : {QSize(176, 220), QSize(240, 320), QSize(480, 640)}) {
        SCOPED_TRACE(testing::Message() << screen.width());
        Settings settings = zvtest::ThemedSettings(0);
        const RenderContext context = zvtest::TestContext(settings, screen);
        const bool large = screen.width() >= 480;
        const QList<QPixmap> icons =
            large ? LoadIconStrip(IDB_OPTION_ICONS_LARGE, QSize(23, 23)) : LoadIconStrip(IDB_OPTION_ICONS, QSize(12, 12));
        ASSERT_EQ(icons.size(), 29);
        const QRect rect(0, 0, screen.width() - 16, context.metrics.dialogRowHeight);
        const QRect label(icons.first().width() + 4, 0, rect.width() - icons.first().width() - 4, rect.height());
        auto draw = [&](const OptionRow &row, bool selected) {
            QImage image(rect.size(), QImage::Format_RGB32);
            image.fill(Qt::black);
            QPainter painter(&image);
            DrawOptionRow(painter, context, OptionRowRequest{rect, label, 0, selected, &row, &icons});
            return image;
        };
        const QImage spacer = draw(Row(OPTION_SPACER), true);
        for (int x = 0; x < spacer.width(); x += 7)
            EXPECT_EQ(zvtest::PixelRef(spacer, x, rect.height() / 2), settings.theme.backColor);

        const QImage empty = draw(Row(OPTION_ON_OFF, {}, 0), false);
        const QImage ticked = draw(Row(OPTION_ON_OFF, {}, 1), false);
        const OptionRowPositions at =
            OptionRowPositions::For(rect, label, Row(OPTION_ON_OFF), QFontMetrics(context.listFont), context.metrics);
        int inside = 0;
        for (int y = 0; y < rect.height(); ++y) {
            for (int x = 0; x < rect.width(); ++x) {
                if (empty.pixel(x, y) == ticked.pixel(x, y))
                    continue;
                EXPECT_TRUE(at.tickBox.contains(x, y)) << x << "," << y;
                ++inside;
            }
        }
        EXPECT_GT(inside, 0) << "the tick must show";

        // The selection shape is a blend toward CLRSEL: its middle is nearer to it than
        // to the row's own background.
        const QImage selected = draw(Row(OPTION_ON_OFF, {}, 0), true);
        const QColor middle = QColor(selected.pixel(rect.width() / 3, rect.height() / 2));
        const QColor selection = ToQColor(settings.theme.selectionColor);
        EXPECT_LT(std::abs(middle.green() - selection.green()) + std::abs(middle.red() - selection.red()), 40)
            << middle.name().toStdString();
    }
}

// The value of a choice row and the text of the signature row read (4.5:1 at least)
// on every theme's row colours and on every selection colour: on the dark themes the
// Parts' dark red and dark blue would all but vanish. Measured on the drawn pixels:
// the strongest stroke against the most common colour of the value's rectangle.
TEST(DrawOptionRow, ValuesReadOnEveryThemeAndSelection)
{
    const QSize screen(480, 640);
    const QList<QPixmap> icons = LoadIconStrip(IDB_OPTION_ICONS_LARGE, QSize(23, 23));
    auto strongestContrast = [](const QImage &image, const QRect &area) {
        QHash<QRgb, int> counts;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                ++counts[image.pixel(x, y) & 0xFFFFFF];
        QRgb background = 0;
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > most) {
                most = it.value();
                background = it.key();
            }
        }
        const auto ref = [](QRgb rgb) { return MakeColorRef(qRed(rgb), qGreen(rgb), qBlue(rgb)); };
        double best = 1.0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            best = std::max(best, ContrastRatio(ref(it.key()), ref(background)));
        return best;
    };
    struct Case {
        int theme;
        int index;       // row index: odd rows take altBackColor
        int selection;   // selection colour choice when selected, -1 unselected
    };
    std::vector<Case> cases;
    for (int theme = 0; theme < kColorThemeCount; ++theme)
        for (int index : {0, 1})
            cases.push_back({theme, index, -1});
    for (int theme : {0, 6, 7, 8})
        for (int selection = 0; selection < kSelectionColorCount; ++selection)
            cases.push_back({theme, 0, selection});
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "theme " << c.theme << " row " << c.index << " selection " << c.selection);
        Settings settings = zvtest::ThemedSettings(c.theme);
        if (c.selection >= 0)
            settings.theme.selectionColor = SelectionColorAt(c.selection);
        const RenderContext context = zvtest::TestContext(settings, screen);
        const QRect rect(0, 0, screen.width() - 16, context.metrics.dialogRowHeight);
        const QRect label(icons.first().width() + 4, 0, rect.width() - icons.first().width() - 4, rect.height());
        OptionRow choice = Row(OPTION_CHOICE, {QStringLiteral("Dark Green")}, 0);
        OptionRow text = Row(OPTION_TEXT_EDITED);
        text.label = QStringLiteral("Sig:");
        text.valueText = QStringLiteral("Sent from my phone");
        for (const OptionRow *row : {&choice, &text}) {
            QImage image(rect.size(), QImage::Format_RGB32);
            QPainter painter(&image);
            DrawOptionRow(painter, context, OptionRowRequest{rect, label, c.index, c.selection >= 0, row, &icons});
            painter.end();
            const OptionRowPositions at =
                OptionRowPositions::For(rect, label, *row, QFontMetrics(context.listFont), context.metrics);
            const QRect value = row->kind == OPTION_CHOICE ? at.choiceText : at.valueText;
            // The middle band of the value: the row's outline lies above and below it.
            const QRect band(value.left(), rect.height() / 4, value.width(), rect.height() / 2);
            EXPECT_GE(strongestContrast(image, band), kReadableContrast) << (row == &choice ? "choice" : "text");
        }
    }
}

}  // namespace
