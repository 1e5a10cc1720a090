/*
 * Fits one-line texts into a pixel width, either by cutting the end and adding "..." or by
 * stepping the font down, and writes the 12-hour time. FitTextWithEllipsis and FontThatFits select
 * fonts to measure and select the earlier one again before returning. FitColumnText finds its cut
 * with one TextWidths search, while the other two measure each whole candidate again.
 */
#include "render/textfit.h"

#include "render/programfonts.h"
#include "render/renderdevice.h"
#include "render/textwidths.h"

#include <algorithm>

namespace zv {

static const QString kEllipsis = QStringLiteral("...");

QString FitTextWithEllipsis(RenderDevice &device, const QString &text, int maxWidth, bool bold,
                            bool keepFont)
{
    if (maxWidth < 0)
        return {};
    const RenderContext &context = device.Context();
    const QFont previous = keepFont ? device.Font()
                                    : device.SelectFont(bold ? context.titleFont : context.listFont);
    QString result;
    if (device.Width(text) <= maxWidth) {
        result = text;
    } else {
        QString remainder = text.size() > 255 ? text.left(255) : text;
        if (text.size() > 255 && device.Width(remainder) <= maxWidth) {
            result = remainder;
        } else {
            // Chopping comes before the first test, so a text of at most 255 characters always
            // loses a character: for "abcdef" with room for "abc..." the tests are "abcde...",
            // "abcd...", then "abc..." is answered.
            while (!remainder.isEmpty()) {
                remainder.chop(1);
                if (remainder.isEmpty())
                    break;
                const QString candidate = remainder + kEllipsis;
                if (device.Width(candidate) <= maxWidth) {
                    result = candidate;
                    break;
                }
            }
        }
    }
    if (!keepFont)
        device.SelectFont(previous);
    return result;
}

QFont FontThatFits(RenderDevice &device, const QString &text, int height, bool bold, int maxWidth)
{
    const QFont previous = device.Font();
    QFont font = DescribeFont(height, bold, false);
    // Each pass tests the font chosen in the pass before and only then steps down, so heights 14,
    // 13 and on are tested in turn and the smallest height is answered untested.
    for (int h = height - 1; h >= kSmallestFittedFontHeight; --h) {
        device.SelectFont(font);
        if (device.Width(text) <= maxWidth)
            break;
        font = DescribeFont(h, bold, false);
    }
    device.SelectFont(previous);
    return font;
}

QString FormatTime(int hour, int minute)
{
    const char *suffix = hour < 12 ? "a" : "p";
    const int shown = hour > 12 ? hour - 12 : hour == 0 ? 12 : hour;
    return QStringLiteral("%1:%2%3")
        .arg(shown)
        .arg(minute, 2, 10, QLatin1Char('0'))
        .arg(QLatin1StringView(suffix));
}

QString FitColumnText(RenderDevice &device, const QString &text, int width, int margin)
{
    if (text.isEmpty() || device.Width(text) + margin < width)
        return text;
    // The longest front part, at least one character shorter than the text, whose width
    // with "..." and the margin stays below `width`; none at all when even that fails.
    const int ellipsisWidth = device.Width(kEllipsis);
    const TextWidths widths(device, text);
    // One pixel under the room turns the strict "below width" rule into LongestFit's "at most";
    // its -1 for no fit becomes an empty front part below.
    const qsizetype kept = widths.LongestFit(0, 0, text.size() - 1, width - 1 - ellipsisWidth - margin);
    return text.left(std::max<qsizetype>(kept, 0)) + kEllipsis;
}

}  // namespace zv
