#include "render/readablecolor.h"

#include "render/colorshade.h"

#include <cmath>

namespace zv {
namespace {

// A value colour and the colours of the same hue drawn in its place where it does not
// read. Each lighter counterpart reaches 4.5:1 on every dark theme's row colours, each
// darker one on every selection colour the Options screen offers (also on the
// darker lower half of selection style 2).
struct Counterparts {
    ColorRef color;    // the colour as chosen for light rows
    ColorRef lighter;  // for dark backgrounds
    ColorRef darker;   // for light and mid-tone backgrounds
};

// Colour references 0x00BBGGRR.
constexpr Counterparts kCounterparts[] = {
    {0x0000C0, 0xC0C0FF, 0x000040},  // red #C00000: #FFC0C0 / #400000
    {0x000080, 0xC0C0FF, 0x000040},  // dark red #800000: #FFC0C0 / #400000
    {0x800000, 0xFFD0C0, 0x600000},  // dark blue #000080: #C0D0FF / #000060
};

double Linear(int channel)
{
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double RelativeLuminance(ColorRef color)
{
    return 0.2126 * Linear(RedOf(color)) + 0.7152 * Linear(GreenOf(color)) + 0.0722 * Linear(BlueOf(color));
}

}  // namespace

double ContrastRatio(ColorRef a, ColorRef b)
{
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

ColorRef ReadableTextColor(ColorRef text, ColorRef background)
{
    text &= 0xFFFFFF;
    if (ContrastRatio(text, background) >= kReadableContrast)
        return text;
    for (const Counterparts &c : kCounterparts) {
        if (c.color != text)
            continue;
        ColorRef best = text;
        for (const ColorRef candidate : {c.lighter, c.darker}) {
            if (ContrastRatio(candidate, background) > ContrastRatio(best, background))
                best = candidate;
        }
        return best;
    }
    return text;
}

}  // namespace zv
