#pragma once
// The colours and item styles every list and item is drawn with. Colours are
// colour references 0x00BBGGRR (red in the low byte).
#include <cstdint>

namespace zv {

using ColorRef = uint32_t;

struct ColorTheme {
    ColorRef selectionColor = 0xC0FFC0;  // CLRSEL: the selection colour
    ColorRef textColor = 0x400000;       // main text
    ColorRef altTextColor = 0x800000;    // text of received messages
    ColorRef backColor = 0xFFE0E0;       // list background and even rows
    ColorRef altBackColor = 0xFFFFFF;    // odd rows and received message items
    uint32_t border = 2;                 // BORDER: 0 none, 1 "Circuit", 2 "Rectangle"
    uint32_t selStyle = 2;               // SELSTYLE: how the selection is drawn
};

}  // namespace zv
