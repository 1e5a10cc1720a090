#pragma once
// Text colours that stay readable on the background they are drawn on. A few value
// colours were picked for light rows (dark red, dark blue); on the dark themes, or on
// a mid-tone selection colour, they would all but vanish. Where such a colour falls
// under kReadableContrast against its background, a counterpart of the same hue that
// reaches it is drawn instead; every other colour is drawn as it is.
#include "settings/colortheme.h"

namespace zv {

/// The contrast ratio a text colour keeps against its background (4.5:1, the usual
/// floor for body text).
inline constexpr double kReadableContrast = 4.5;

/// The contrast ratio of two colours from their relative luminance: 1 for equal
/// colours, 21 for black on white; the order of the two does not matter.
double ContrastRatio(ColorRef a, ColorRef b);
/// `text` when it reaches kReadableContrast on `background`. Otherwise the better of
/// its lighter and darker counterparts (a small table of the value colours), when that
/// one reads better than `text`; a colour without counterparts is answered unchanged.
ColorRef ReadableTextColor(ColorRef text, ColorRef background);

}  // namespace zv
