#pragma once
// One-line texts shortened with "..." or drawn smaller to fit a width, and the 12-hour
// time text.
#include <QFont>
#include <QString>

namespace zv {

class RenderDevice;

/// The text when it fits in `maxWidth`, else the longest front part followed by "..."
/// that fits; empty when `maxWidth` is negative or not even "..." fits. A text over 255
/// characters is cut to 255 first, and the cut text is taken without "..." when it fits.
/// Measures in titleFont (`bold`) or listFont, or in the device's font with `keepFont`;
/// the device's font is unchanged afterwards.
QString FitTextWithEllipsis(RenderDevice &device, const QString &text, int maxWidth, bool bold,
                            bool keepFont);
/// The program face at cell height `height` (weight 600 when `bold`) when `text` is at
/// most `maxWidth` wide in it; else at the largest smaller cell height in which it is,
/// but never below kSmallestFittedFontHeight (that font is answered when even it is too
/// wide). A `height` at or below that smallest one is kept. The device's font is unchanged.
QFont FontThatFits(RenderDevice &device, const QString &text, int height, bool bold, int maxWidth);
/// "h:mmX" in 12-hour form: 0:05 gives "12:05a", 12:30 "12:30p", 13:07 "1:07p".
QString FormatTime(int hour, int minute);
/// The text when it is empty or its width plus `margin` is below `width`; else the
/// front part (possibly empty) whose width with "..." and `margin` is below `width`,
/// followed by "...". Measures in the device's font.
QString FitColumnText(RenderDevice &device, const QString &text, int width, int margin);

}  // namespace zv
