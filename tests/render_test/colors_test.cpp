// Colour arithmetic: every theme shade and every readable-text decision rests on it.
#include "render/colorshade.h"
#include "render/itembackground.h"
#include "layout/layoutmetrics.h"
#include "render/readablecolor.h"
#include "settings/colorthemes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace zv;

TEST(ColorShade, DarkerAndLighterClampEachChannel)
{
    const struct { const char *name; ColorRef color; int amount; bool darker; ColorRef expected; } cases[] = {
        {"black stays black", 0x000000, 30, true, 0x000000},
        {"white stays white", 0xFFFFFF, 50, false, 0xFFFFFF},
        {"green selection darker by 30", 0xC0FFC0, 30, true, 0xA2E1A2},
        {"channels clamp separately", 0x10FF40, 32, true, 0x00DF20},
        {"lighter clamps at 255 per channel", 0x80F0FF, 20, false, 0x94FFFF},
        {"red stays in the low byte", 0x0000FF, 15, true, 0x0000F0},
        {"zero amount is identity", 0x123456, 0, true, 0x123456},
        {"top byte is dropped", 0xFF101010, 0, false, 0x101010},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.darker ? ShadeDarker(c.color, c.amount) : ShadeLighter(c.color, c.amount), c.expected);
    }
}

TEST(ColorShade, LightAndDarkThresholds)
{
    const struct { const char *name; ColorRef color; bool light; bool dark; } cases[] = {
        {"all 191 is light", 0xBFBFBF, true, false},
        {"one channel at 190 is not light", 0xBEFFFF, false, false},
        {"all 127 is dark", 0x7F7F7F, false, true},
        {"red at 128 is not dark", 0x7F7F80, false, false},
        {"blue at 128 is not dark", 0x807F7F, false, false},
        {"white", 0xFFFFFF, true, false},
        {"black", 0x000000, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsLightColor(c.color), c.light);
        EXPECT_EQ(IsDarkColor(c.color), c.dark);
    }
}

TEST(RowHeights, FollowScreenClassAndOrientation)
{
    const struct { const char *name; QSize screen; int conversations; int messagesTwoLine; int messagesOneLine; int dialog; } cases[] = {
        {"small 176x220", {176, 220}, 45, 45, 27, 20},
        {"medium portrait 240x320", {240, 320}, 44, 44, 27, 26},
        {"medium landscape 320x240", {320, 240}, 46, 46, 27, 26},
        {"medium square 240x240", {240, 240}, 44, 44, 27, 26},
        {"large 480x640", {480, 640}, 76, 80, 27, 46},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const LayoutMetrics metrics = LayoutMetrics::ForScreen(c.screen);
        EXPECT_EQ(metrics.ListRowHeight(3000, 2), c.conversations);
        EXPECT_EQ(metrics.ListRowHeight(3001, 0), c.messagesTwoLine);
        EXPECT_EQ(metrics.ListRowHeight(3001, 1), c.messagesOneLine);
        EXPECT_EQ(metrics.ListRowHeight(3003, 2), c.dialog);
        EXPECT_EQ(metrics.ListRowHeight(1013, 2), c.dialog);
    }
}

namespace {

// Every colour a row can be drawn on: both row colours of each theme and the six
// selection colours the Options screen offers.
std::vector<std::pair<std::string, ColorRef>> EveryRowBackground()
{
    std::vector<std::pair<std::string, ColorRef>> backgrounds;
    for (uint32_t theme = 0; theme < uint32_t(kColorThemeCount); ++theme) {
        ColorTheme colors;
        ApplyColorTheme(colors, theme);
        backgrounds.emplace_back("theme " + std::to_string(theme) + " backColor", colors.backColor);
        backgrounds.emplace_back("theme " + std::to_string(theme) + " altBackColor", colors.altBackColor);
    }
    for (int i = 0; i < kSelectionColorCount; ++i) {
        backgrounds.emplace_back("selection " + std::to_string(i), SelectionColorAt(i));
        backgrounds.emplace_back("selection " + std::to_string(i) + ", lower half", ShadeDarker(SelectionColorAt(i), 15));
    }
    return backgrounds;
}

}  // namespace

// The Options values (red, dark red) and the signature (dark blue) must read on every
// row colour of every theme and on every selection colour; where the colour already
// reads it is kept, so the light themes look as they always did.
TEST(ReadableTextColor, ValueColoursReadOnEveryBackground)
{
    const struct { const char *name; ColorRef color; } values[] = {
        {"choice red #C00000", 0x0000C0}, {"choice dark red #800000", 0x000080}, {"signature #000080", 0x800000}};
    for (const auto &[backgroundName, background] : EveryRowBackground()) {
        for (const auto &value : values) {
            SCOPED_TRACE(backgroundName + ", " + value.name);
            const ColorRef drawn = ReadableTextColor(value.color, background);
            EXPECT_GE(ContrastRatio(drawn, background), kReadableContrast);
            if (ContrastRatio(value.color, background) >= kReadableContrast) {
                EXPECT_EQ(drawn, value.color);
            }
        }
    }
    // The measure itself: black on white is 21:1 either way round, a colour on itself 1:1.
    EXPECT_NEAR(ContrastRatio(0x000000, 0xFFFFFF), 21.0, 0.01);
    EXPECT_NEAR(ContrastRatio(0xFFFFFF, 0x000000), 21.0, 0.01);
    EXPECT_NEAR(ContrastRatio(0x404040, 0x404040), 1.0, 0.001);
    // A colour outside the table (the read-only grey, a theme's own text) is left alone.
    EXPECT_EQ(ReadableTextColor(0x808080, 0x404040), 0x808080u);
    EXPECT_EQ(ReadableTextColor(0xFFFFFF, 0xFFFFFF), 0xFFFFFFu);
}

// The colour behind a row's text follows the shapes: odd rows with a border in
// altBackColor, a selection in CLRSEL (its darker lower half in style 2) unless its
// style only outlines.
TEST(ReadableTextColor, RowFillFollowsBorderAndSelectionStyle)
{
    ColorTheme theme;
    ApplyColorTheme(theme, 6);
    theme.selectionColor = 0xC0FFC0;
    const struct { uint32_t border; uint32_t selStyle; bool odd; bool selected; ColorRef expected; } cases[] = {
        {2, 2, false, false, 0x404040}, {2, 2, true, false, 0x202020}, {1, 2, true, false, 0x202020},
        {0, 2, true, false, 0x404040},  {2, 2, true, true, 0xB1F0B1},  {2, 1, false, true, 0x404040},
        {1, 1, false, true, 0xC0FFC0},  {0, 0, false, true, 0xC0FFC0}, {2, 3, false, true, 0xC0FFC0},
        {7, 2, true, true, 0x404040},   {2, 9, false, true, 0x404040},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "border " << c.border << " style " << c.selStyle << " odd " << c.odd
                                        << " selected " << c.selected);
        theme.border = c.border;
        theme.selStyle = c.selStyle;
        EXPECT_EQ(RowFillColor(theme, c.odd, c.selected), c.expected);
    }
}
