#pragma once
// Colour arithmetic on colour references (0x00BBGGRR, red in the low byte).
#include "settings/colortheme.h"

#include <QColor>

namespace zv {

/// Each of red, green and blue lowered by `amount`; a channel below 0 becomes 0.
ColorRef ShadeDarker(ColorRef color, int amount);
/// Each of red, green and blue raised by `amount`; a channel above 255 becomes 255.
ColorRef ShadeLighter(ColorRef color, int amount);
/// True when red, green and blue are each above 190 (190 itself is not light).
bool IsLightColor(ColorRef color);
/// True when red, green and blue are each below 128.
bool IsDarkColor(ColorRef color);
/// The colour reference as an opaque QColor (the top byte is ignored).
QColor ToQColor(ColorRef color);
/// A colour reference from red, green and blue (each clamped to 0-255).
ColorRef MakeColorRef(int red, int green, int blue);

inline int RedOf(ColorRef c) { return static_cast<int>(c & 0xFF); }
inline int GreenOf(ColorRef c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int BlueOf(ColorRef c) { return static_cast<int>((c >> 16) & 0xFF); }

}  // namespace zv
