/*
 * Checks that applying a colour theme by number writes only the text, alternate text, background
 * and alternate background colours, and that each theme reports its name's string id. Unknown
 * theme numbers leave a fresh theme's default colours in place and give name id 0. The selection
 * colour table is checked by index, and indexes outside it give 0.
 */
#include "settings/colorthemes.h"

#include <gtest/gtest.h>

namespace {

// Every theme sets exactly its four colours and leaves CLRSEL, BORDER and SELSTYLE alone;
// an unknown theme number must change nothing (a stored 9 is not a crash).
TEST(ColorThemes, ApplySetsFourColoursOnly)
{
    const struct {
        uint32_t index;
        zv::ColorRef text, altText, back, altBack;
        int nameId;
    } cases[] = {
        {0, 0x400000, 0x800000, 0xFFE0E0, 0xFFFFFF, 26},
        {4, 0x204050, 0x306070, 0xDCF0F0, 0xFFFFFF, 74},
        {5, 0x400040, 0x82004B, 0xFFCAE4, 0xFFFFFF, 76},
        {6, 0xFFFFFF, 0xC0C0C0, 0x404040, 0x202020, 77},
        {7, 0xFFFFFF, 0xC0C0C0, 0x804000, 0x5A2D00, 80},
        {8, 0xFFFFFF, 0xC0C0C0, 0x20400C, 0x306012, 81},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        zv::ColorTheme theme;
        // These three fields get values no theme sets, so any overwrite by ApplyColorTheme fails
        // the checks below.
        theme.selectionColor = 0x123456;
        theme.border = 1;
        theme.selStyle = 7;
        zv::ApplyColorTheme(theme, c.index);
        EXPECT_EQ(theme.textColor, c.text);
        EXPECT_EQ(theme.altTextColor, c.altText);
        EXPECT_EQ(theme.backColor, c.back);
        EXPECT_EQ(theme.altBackColor, c.altBack);
        EXPECT_EQ(theme.selectionColor, 0x123456u);
        EXPECT_EQ(theme.border, 1u);
        EXPECT_EQ(theme.selStyle, 7u);
        EXPECT_EQ(zv::ColorThemeNameId(c.index), c.nameId);
    }
    // Values from just past the last theme up to the largest uint32_t are all treated as unknown.
    for (uint32_t bad : {9u, 100u, 0xFFFFFFFFu}) {
        zv::ColorTheme theme;
        zv::ApplyColorTheme(theme, bad);
        EXPECT_EQ(theme.textColor, zv::ColorTheme{}.textColor);
        EXPECT_EQ(theme.backColor, zv::ColorTheme{}.backColor);
        EXPECT_EQ(zv::ColorThemeNameId(bad), 0);
    }
}

TEST(ColorThemes, SelectionColours)
{
    EXPECT_EQ(zv::SelectionColorAt(0), 0xB8CCFFu);
    EXPECT_EQ(zv::SelectionColorAt(2), 0xC0FFC0u);
    EXPECT_EQ(zv::SelectionColorAt(5), 0xFF82A0u);
    EXPECT_EQ(zv::SelectionColorNameId(5), 76);
    // Index 6, one past 5, and -1 both give 0 rather than a neighbour's colour.
    EXPECT_EQ(zv::SelectionColorAt(6), 0u);
    EXPECT_EQ(zv::SelectionColorAt(-1), 0u);
}

}  // namespace
