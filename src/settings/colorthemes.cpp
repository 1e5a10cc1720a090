/*
 * Holds two constant tables indexed by position: the nine themes' colours and the six selection
 * colours, each with the string number of its name. Each function looks its index up in one table
 * and, outside the table, either changes nothing or answers 0. The theme table holds only the four
 * text and background colours, so applying a theme leaves the chosen selection colour, border and
 * selection style as they were.
 */
#include "settings/colorthemes.h"

#include "resources/stringtable.h"

namespace zv {
namespace {

struct ThemeColors {
    int nameId;             // string number of the theme's name
    ColorRef textColor;     // main text
    ColorRef altTextColor;  // text of received messages
    ColorRef backColor;     // list background and even rows
    ColorRef altBackColor;  // odd rows and received items
};

// Colour references 0x00BBGGRR.
constexpr ThemeColors kThemes[kColorThemeCount] = {
    {IDS_THEME_BLUE, 0x400000, 0x800000, 0xFFE0E0, 0xFFFFFF},
    {IDS_THEME_GREEN, 0x408000, 0x404000, 0xE0FFE0, 0xFFFFFF},
    {IDS_THEME_GRAY, 0x000000, 0x404040, 0xE0E0E0, 0xFFFFFF},
    {IDS_THEME_PINK, 0x400080, 0x400040, 0xFFC0FF, 0xFFFFFF},
    {IDS_THEME_TAN, 0x204050, 0x306070, 0xDCF0F0, 0xFFFFFF},
    {IDS_PURPLE, 0x400040, 0x82004B, 0xFFCAE4, 0xFFFFFF},
    {IDS_THEME_BLACK, 0xFFFFFF, 0xC0C0C0, 0x404040, 0x202020},
    {IDS_THEME_DARK_BLUE, 0xFFFFFF, 0xC0C0C0, 0x804000, 0x5A2D00},
    {IDS_THEME_DARK_GREEN, 0xFFFFFF, 0xC0C0C0, 0x20400C, 0x306012},
};

struct SelectionColor {
    int nameId;      // string number of the colour's name
    ColorRef color;  // the CLRSEL value
};

// A position here is the Options screen's colour choice; SelectionColorIndexFor maps a stored
// CLRSEL back to its position by searching this table. IDS_PURPLE is also the name of theme 5.
constexpr SelectionColor kSelectionColors[kSelectionColorCount] = {
    {IDS_COLOR_RED, 0xB8CCFF}, {IDS_COLOR_BLUE, 0xFFC0C0}, {IDS_COLOR_GREEN, 0xC0FFC0},
    {IDS_COLOR_TAN, 0xA0D6D6}, {IDS_COLOR_GRAY, 0xC0C0C0}, {IDS_PURPLE, 0xFF82A0},
};

}  // namespace

void ApplyColorTheme(ColorTheme &theme, uint32_t index)
{
    // The index is unsigned, so this one check is the whole range test; for example, a CLRTHEME of
    // 9 leaves all four colours as they were.
    if (index >= uint32_t(kColorThemeCount))
        return;
    const ThemeColors &t = kThemes[index];
    theme.textColor = t.textColor;
    theme.altTextColor = t.altTextColor;
    theme.backColor = t.backColor;
    theme.altBackColor = t.altBackColor;
}

int ColorThemeNameId(uint32_t index)
{
    return index < uint32_t(kColorThemeCount) ? kThemes[index].nameId : 0;
}

ColorRef SelectionColorAt(int index)
{
    // Here the index is signed, so negative positions are checked as well as the upper bound.
    return index >= 0 && index < kSelectionColorCount ? kSelectionColors[index].color : 0;
}

int SelectionColorNameId(int index)
{
    return index >= 0 && index < kSelectionColorCount ? kSelectionColors[index].nameId : 0;
}

}  // namespace zv
