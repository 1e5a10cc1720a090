#pragma once
// The nine colour themes and the six selection colours the Options screen offers.
#include "settings/colortheme.h"

#include <cstdint>

namespace zv {

inline constexpr int kColorThemeCount = 9;      // CLRTHEME 0-8
inline constexpr int kSelectionColorCount = 6;  // the Options screen's "Select Color" choices

/// Sets textColor, altTextColor, backColor and altBackColor from theme `index`; an index
/// outside 0-8 changes nothing. CLRSEL, BORDER and SELSTYLE are never touched.
void ApplyColorTheme(ColorTheme &theme, uint32_t index);
/// The string number of theme `index`'s name ("Blue" 26 ...); 0 outside 0-8.
int ColorThemeNameId(uint32_t index);
/// CLRSEL of selection colour choice `index` (0 "Red" ... 5 "Purple"); 0 outside 0-5.
ColorRef SelectionColorAt(int index);
/// The string number of selection colour choice `index`'s name; 0 outside 0-5.
int SelectionColorNameId(int index);

}  // namespace zv
