// The Options rows: how each kind loads, compares and stores its value, the row table,
// and the rows the Options screen builds with their derived values.
#include "layout/layoutmetrics.h"
#include "options/optionrow.h"
#include "options/optionrowtable.h"
#include "options/optionsscreenrows.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

// The metrics of a medium screen, or of a large one when `large`.
LayoutMetrics Screen(bool large) { return LayoutMetrics::ForScreen(large ? QSize(480, 640) : QSize(240, 320)); }

// A row holds a copy: changing it must never touch the setting until it is stored, and
// comparing must see exactly the changes a store would write. One case per kind.
TEST(OptionRow, KindsLoadCompareAndStore)
{
    struct Case {
        const char *name;
        int kind;
        uint32_t setting;              // the DWORD bound
        uint32_t setting2;             // the second DWORD (kind 4)
        std::function<void(OptionRow &)> change;
        bool differs;                  // after the change
        uint32_t stored;               // the setting after StoreOptionRow
        uint32_t stored2;
    };
    const Case cases[] = {
        {"on/off loads and toggles", OPTION_ON_OFF, 1, 0, [](OptionRow &r) { EXPECT_EQ(r.checked, 1); r.checked = 0; },
         true, 0, 0},
        {"on/off unchanged", OPTION_ON_OFF, 0, 0, [](OptionRow &r) { EXPECT_EQ(r.checked, 0); }, false, 0, 0},
        {"choice", OPTION_CHOICE, 4, 0, [](OptionRow &r) { EXPECT_EQ(r.choice, 4); r.choice = 1; }, true, 1, 0},
        {"choice with a base", OPTION_CHOICE, 12, 0,
         [](OptionRow &r) { r.choiceBase = 10; LoadOptionRow(r); EXPECT_EQ(r.choice, 2); r.choice = 0; }, true, 10, 0},
        {"choice out of range kept", OPTION_CHOICE, 99, 0, [](OptionRow &r) { EXPECT_EQ(r.choice, 99); }, false, 99, 0},
        {"choice stored as -1", OPTION_CHOICE, 0xFFFFFFFFu, 0, [](OptionRow &r) { EXPECT_EQ(r.choice, -1); }, false,
         0xFFFFFFFFu, 0},
        {"colour", OPTION_COLOR, 0x123456, 0, [](OptionRow &r) { EXPECT_EQ(r.color, 0x123456u); r.color = 0xABCDEF; },
         true, 0xABCDEF, 0},
        {"icon", OPTION_ICON, 7, 0, [](OptionRow &r) { EXPECT_EQ(r.icon, 7); r.icon = 3; }, true, 3, 0},
        {"colour and icon: icon alone changed", OPTION_COLOR_ICON, 0x00FF00, 5,
         [](OptionRow &r) { EXPECT_EQ(r.color, 0x00FF00u); EXPECT_EQ(r.icon, 5); r.icon = 6; }, true, 0x00FF00, 6},
        {"colour and icon: colour alone changed", OPTION_COLOR_ICON, 0x00FF00, 5,
         [](OptionRow &r) { r.color = 0x0000FF; }, true, 0x0000FF, 5},
        {"spacer never differs", OPTION_SPACER, 3, 0, [](OptionRow &r) { r.checked = 1; r.choice = 7; }, false, 3, 0},
        {"empty record never differs", OPTION_EMPTY, 3, 0, [](OptionRow &r) { r.checked = 1; }, false, 3, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t setting = c.setting;
        uint32_t setting2 = c.setting2;
        OptionRow row = MakeOptionRow(QStringLiteral("Row"), c.kind, &setting, &setting2, -1);
        c.change(row);
        EXPECT_EQ(setting, c.setting) << "changing the row touched the setting";
        EXPECT_EQ(OptionRowDiffers(row), c.differs);
        StoreOptionRow(row);
        EXPECT_EQ(setting, c.stored);
        EXPECT_EQ(setting2, c.stored2);
        EXPECT_FALSE(OptionRowDiffers(row)) << "a stored row must compare equal";
    }
}

// Text rows (shown and edited) copy the text; a row bound to nothing is inert rather
// than a crash.
TEST(OptionRow, TextRowsAndUnboundRows)
{
    for (int kind : {OPTION_TEXT_SHOWN, OPTION_TEXT_EDITED}) {
        SCOPED_TRACE(kind);
        QString text = QStringLiteral("-- Ann");
        OptionRow row = MakeTextOptionRow(QStringLiteral("Signature:"), kind, &text, 11);
        EXPECT_EQ(row.valueText, text);
        EXPECT_FALSE(OptionRowDiffers(row));
        row.valueText = QString();
        EXPECT_EQ(text, QStringLiteral("-- Ann"));
        EXPECT_TRUE(OptionRowDiffers(row));
        StoreOptionRow(row);
        EXPECT_TRUE(text.isEmpty());
    }
    for (int kind : {OPTION_ON_OFF, OPTION_CHOICE, OPTION_COLOR, OPTION_ICON, OPTION_COLOR_ICON, OPTION_TEXT_EDITED}) {
        SCOPED_TRACE(kind);
        OptionRow row = MakeOptionRow(QStringLiteral("Unbound"), kind, nullptr, nullptr, 2);
        row.checked = 1;
        row.choice = 3;
        row.valueText = QStringLiteral("x");
        EXPECT_FALSE(OptionRowDiffers(row));
        StoreOptionRow(row);  // nothing to write into
    }
}

// The table's reads and writes outside it fail with -1 and leave the caller's record
// alone; an insert shifts the later rows.
TEST(OptionRowTable, ReadsWritesAndInserts)
{
    OptionRowTable rows;
    OptionRow probe;
    probe.label = QStringLiteral("untouched");
    EXPECT_EQ(rows.Read(0, &probe), -1);
    for (const char *label : {"a", "c"}) {
        OptionRow row;
        row.label = QString::fromLatin1(label);
        rows.Append(row);
    }
    OptionRow b;
    b.label = QStringLiteral("b");
    EXPECT_TRUE(rows.Insert(1, b));
    EXPECT_FALSE(rows.Insert(4, b));
    EXPECT_FALSE(rows.Insert(-1, b));
    ASSERT_EQ(rows.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        OptionRow read;
        EXPECT_EQ(rows.Read(i, &read), 0);
        EXPECT_EQ(read.label, QString(QChar('a' + i)));
    }
    for (int outside : {-1, 3, 100}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(rows.Read(outside, &probe), -1);
        EXPECT_EQ(probe.label, QStringLiteral("untouched"));
        EXPECT_EQ(rows.Write(outside, b), -1);
        EXPECT_EQ(rows.At(outside), nullptr);
    }
    EXPECT_EQ(rows.Write(2, b), 0);
    EXPECT_EQ(rows.At(2)->label, QStringLiteral("b"));
    rows.Clear();
    EXPECT_EQ(rows.Count(), 0);
}

// The derived rows: a colour that is not one of the six keeps the index shown before
// (so leaving the row alone keeps the colour); a height of another screen class is
// offered in its sorted place, so the row shows the height in use; an unusable height
// shows the third choice; an index outside the choices keeps the height.
TEST(OptionsScreenRows, DerivedIndexes)
{
    const std::tuple<ColorRef, uint32_t, uint32_t> colors[] = {
        {0xB8CCFF, 4, 0}, {0xFFC0C0, 4, 1}, {0xC0FFC0, 0, 2}, {0xA0D6D6, 0, 3},
        {0xC0C0C0, 0, 4}, {0xFF82A0, 0, 5}, {0x123456, 0, 0}, {0x123456, 3, 3},
    };
    for (const auto &[color, previous, index] : colors) {
        SCOPED_TRACE(color);
        EXPECT_EQ(SelectionColorIndexFor(color, previous), index);
    }
    const std::tuple<uint32_t, bool, uint32_t> heights[] = {
        {16, false, 0}, {18, false, 1}, {20, false, 2}, {26, false, 3}, {22, false, 3}, {500, false, 2},
        {0, false, 2},  {22, true, 0},  {24, true, 1},  {26, true, 2},  {28, true, 3},  {16, true, 0},
        {20, true, 0},  {23, true, 1},  {29, true, 2},
    };
    for (const auto &[height, large, index] : heights) {
        SCOPED_TRACE(height);
        EXPECT_EQ(FontHeightIndexFor(height, Screen(large)), index);
    }
    EXPECT_EQ(FontHeightIndexFor(20, LayoutMetrics::ForScreen(QSize(176, 220))), 2u) << "a small screen offers 16-20";
    EXPECT_EQ(FontHeightForIndex(0, Screen(false), 20), 16u);
    EXPECT_EQ(FontHeightForIndex(3, Screen(true), 24), 28u);
    EXPECT_EQ(FontHeightForIndex(3, Screen(false), 26), 26u);
    EXPECT_EQ(FontHeightForIndex(4, Screen(true), 24), 24u);
    // A large screen drawing 20: the row offers 20, 22, 24, 26, 28 and its first choice
    // keeps 20; the last is still 28.
    EXPECT_EQ(FontHeightForIndex(0, Screen(true), 20), 20u);
    EXPECT_EQ(FontHeightForIndex(4, Screen(true), 20), 28u);
    EXPECT_EQ(FontHeightForIndex(5, Screen(true), 20), 20u);
}

// The screen's rows, in order, each showing its setting; the Part's fifteen keep their
// order and "Desktop Notifications" follows them.
TEST(OptionsScreenRows, BuildsEveryRowBoundToItsSetting)
{
    Settings settings;
    settings.colorThemeIndex = 3;
    settings.theme.selectionColor = 0xA0D6D6;
    settings.theme.border = 1;
    settings.oneLine = 0;
    settings.fontHeight = 24;
    settings.emoticons = 0;
    settings.signature = QStringLiteral("sig");
    settings.shortcutPointsHere = true;
    settings.sentNoticeOn = false;
    settings.notify = 0;
    OptionValues values;
    OptionRowTable rows;
    BuildOptionRows(rows, settings, values, Screen(true));
    struct Expected {
        const char *label;
        int kind;
        int value;  // choice or checked
    };
    const Expected expected[] = {
        {"Color Theme", OPTION_CHOICE, 3},         {"Select Color", OPTION_CHOICE, 3},
        {"Borders", OPTION_CHOICE, 1},             {"Message List Format", OPTION_CHOICE, 0},
        {"Message Font Height", OPTION_CHOICE, 1}, {"Emoticons", OPTION_ON_OFF, 0},
        {"Message No Date", OPTION_ON_OFF, 0},     {"Auto Capitalize", OPTION_ON_OFF, 1},
        {"Word Wrap on Entry", OPTION_ON_OFF, 0},  {"Use Signature", OPTION_ON_OFF, 0},
        {"Signature:", OPTION_TEXT_EDITED, 0},     {"Confirm Delete", OPTION_ON_OFF, 1},
        {"Sort by Newest", OPTION_ON_OFF, 1},      {"System Shortcut to ZV", OPTION_ON_OFF, 1},
        {"Notify on Message Sent", OPTION_ON_OFF, 0}, {"Desktop Notifications", OPTION_ON_OFF, 0},
    };
    ASSERT_EQ(rows.Count(), OPTIONS_ROW_COUNT);
    for (int i = 0; i < OPTIONS_ROW_COUNT; ++i) {
        SCOPED_TRACE(expected[i].label);
        const OptionRow &row = *rows.At(i);
        EXPECT_EQ(row.label, QString::fromLatin1(expected[i].label));
        EXPECT_EQ(row.kind, expected[i].kind);
        EXPECT_EQ(row.kind == OPTION_CHOICE ? row.choice : row.checked, expected[i].value);
        EXPECT_FALSE(OptionRowDiffers(row));
        EXPECT_NE(row.icon, -1);
    }
    EXPECT_EQ(rows.At(ROW_SIGNATURE)->valueText, QStringLiteral("sig"));
    EXPECT_EQ(rows.At(ROW_FONT_HEIGHT)->choices,
              QStringList({QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"), QStringLiteral("28")}));
    EXPECT_EQ(rows.At(ROW_COLOR_THEME)->choices.size(), 9);
    EXPECT_EQ(rows.At(ROW_BORDERS)->choices,
              QStringList({QStringLiteral("No Border"), QStringLiteral("Circuit"), QStringLiteral("Rectangle")}));

    // An unknown colour shows the index of the last opening.
    settings.theme.selectionColor = 0x010203;
    BuildOptionRows(rows, settings, values, Screen(false));
    EXPECT_EQ(rows.At(ROW_SELECT_COLOR)->choice, 3);
    EXPECT_EQ(rows.At(ROW_FONT_HEIGHT)->choices,
              QStringList({QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("24")}));
    EXPECT_EQ(rows.At(ROW_FONT_HEIGHT)->choice, 3) << "the 24 in use is offered beside this screen's own";
}

}  // namespace
