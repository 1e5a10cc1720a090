/*
 * Splits colour references into channels, shifts or tests them, and packs them back through
 * MakeColorRef, which clamps each channel and leaves the top byte zero.
 */
#include "render/colorshade.h"

#include <algorithm>

namespace zv {

ColorRef MakeColorRef(int red, int green, int blue)
{
    const auto clamp = [](int v) { return static_cast<ColorRef>(std::clamp(v, 0, 255)); };
    return clamp(red) | (clamp(green) << 8) | (clamp(blue) << 16);
}

// Example: 0x00102030 darker by 0x20 gives red 0x10, green 0, and blue -16 clamped to 0, so
// 0x00000010.
ColorRef ShadeDarker(ColorRef color, int amount)
{
    return MakeColorRef(RedOf(color) - amount, GreenOf(color) - amount, BlueOf(color) - amount);
}

ColorRef ShadeLighter(ColorRef color, int amount)
{
    return MakeColorRef(RedOf(color) + amount, GreenOf(color) + amount, BlueOf(color) + amount);
}

bool IsLightColor(ColorRef color)
{
    return RedOf(color) > 190 && GreenOf(color) > 190 && BlueOf(color) > 190;
}

bool IsDarkColor(ColorRef color)
{
    return RedOf(color) < 128 && GreenOf(color) < 128 && BlueOf(color) < 128;
}

QColor ToQColor(ColorRef color)
{
    return QColor(RedOf(color), GreenOf(color), BlueOf(color));
}

}  // namespace zv
