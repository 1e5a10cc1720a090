/*
 * Paints list-item backgrounds, selection shapes, outlines, gradients and engraved lines from a
 * colour theme, using only filled rectangles and one polygon. DrawItemBackground and
 * DrawRowBackground pick a shape by theme.border (1 the Circuit polygon, 2 an inset rectangle)
 * and, for selected items, by theme.selStyle. RowFillColor answers the colour those shapes leave
 * behind a row's text, so callers can match it.
 */
#include "render/itembackground.h"

#include "render/colorshade.h"

#include <QPainter>
#include <QPolygon>

namespace zv {

// Lines here are only ever horizontal or vertical, so they are drawn as one-pixel
// rectangles: exact pixels whatever the painter's pen rules are.
static void HorizontalLine(QPainter &p, int x1, int x2, int y, const QColor &c, bool dashed = false)
{
    // Empty or reversed spans draw nothing. Dashes are 4 pixels on and 4 off, the last cut at x2:
    // x1 0 and x2 10 fill 0-3 and 8-9.
    if (x2 <= x1)
        return;
    if (!dashed) {
        p.fillRect(QRect(x1, y, x2 - x1, 1), c);
        return;
    }
    for (int x = x1; x < x2; x += 8)
        p.fillRect(QRect(x, y, std::min(4, x2 - x), 1), c);
}

static void VerticalLine(QPainter &p, int x, int y1, int y2, const QColor &c, bool dashed = false)
{
    if (y2 <= y1)
        return;
    if (!dashed) {
        p.fillRect(QRect(x, y1, 1, y2 - y1), c);
        return;
    }
    for (int y = y1; y < y2; y += 8)
        p.fillRect(QRect(x, y, 1, std::min(4, y2 - y)), c);
}

void FillPixelRect(QPainter &painter, const PixelRect &r, ColorRef color)
{
    // A zero or negative width or height draws nothing.
    if (r.Width() <= 0 || r.Height() <= 0)
        return;
    painter.fillRect(r.ToQRect(), ToQColor(color));
}

void FillVerticalGradient(QPainter &painter, int left, int top, int right, int bottom,
                          ColorRef topColor, ColorRef bottomColor)
{
    const int span = bottom - top;
    // Only rows top+1 through bottom-2 are filled, so bottomColor itself is never reached: with
    // top 0, bottom 10 and red 200 to 100, the step is 10 and rows 1..8 get red 190 down to 120.
    if (span <= 2)
        return;
    const double stepRed = double(RedOf(topColor) - RedOf(bottomColor)) / span;
    const double stepGreen = double(GreenOf(topColor) - GreenOf(bottomColor)) / span;
    const double stepBlue = double(BlueOf(topColor) - BlueOf(bottomColor)) / span;
    for (int y = top + 1; y <= bottom - 2; ++y) {
        const int d = y - top;
        // Truncation toward zero, as the integer conversion does.
        const int red = static_cast<int>(RedOf(topColor) - d * stepRed);
        const int green = static_cast<int>(GreenOf(topColor) - d * stepGreen);
        const int blue = static_cast<int>(BlueOf(topColor) - d * stepBlue);
        HorizontalLine(painter, left, right, y, ToQColor(MakeColorRef(red, green, blue)));
    }
}

void DrawRectOutline(QPainter &painter, const PixelRect &r, ColorRef color, bool dashed)
{
    const QColor c = ToQColor(color);
    HorizontalLine(painter, r.left, r.right, r.top, c, dashed);
    // The bottom edge runs one pixel further than the top, filling the corner at (right, bottom)
    // that the vertical lines, which stop before bottom, leave open.
    HorizontalLine(painter, r.left, r.right + 1, r.bottom, c, dashed);
    VerticalLine(painter, r.left, r.top, r.bottom, c, dashed);
    VerticalLine(painter, r.right, r.top, r.bottom, c, dashed);
}

//  The circuit shape (BORDER 1) in rectangle r:
//
//   (l+2,t+1) +------------------------+ (r-2,t+1)
//             |                        |
//             |                        + (r-2,b-9)
//  (l+2,b-4)  +                       /
//              \ (l+5,b-1)  (r-10,b-1)
//               +--------------------+
static void DrawCircuit(QPainter &painter, ColorRef edge, ColorRef fill, const PixelRect &r)
{
    // The polygon has a straight top and straight sides, a short bevel at the bottom left and a
    // longer one at the bottom right, as drawn above.
    const QPolygon shape({QPoint(r.left + 2, r.top + 1), QPoint(r.right - 2, r.top + 1),
                          QPoint(r.right - 2, r.bottom - 9), QPoint(r.right - 10, r.bottom - 1),
                          QPoint(r.left + 5, r.bottom - 1), QPoint(r.left + 2, r.bottom - 4)});
    painter.save();
    // With antialiasing off and a cosmetic pen (width 0), the edge stays one unblended pixel wide.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(ToQColor(edge), 0));
    painter.setBrush(ToQColor(fill));
    painter.drawPolygon(shape);
    painter.restore();
}

// Shrinks r by 2 on the left, 1 on top, 3 on the right and 1 at the bottom.
static PixelRect Inset(const PixelRect &r) { return {r.left + 2, r.top + 1, r.right - 3, r.bottom - 1}; }

static void DrawRectangleStyle(QPainter &painter, ColorRef edge, ColorRef fill, const PixelRect &r)
{
    const PixelRect inset = Inset(r);
    FillPixelRect(painter, inset, fill);
    DrawRectOutline(painter, inset, ShadeDarker(edge, 30), false);
}

static void DrawSelectionStyle(QPainter &painter, const ColorTheme &theme, ColorRef edge, ColorRef fill,
                               const PixelRect &r)
{
    const PixelRect inset = Inset(r);
    // Halfway down the inset, rounded down: inset top 1 and bottom 20 give mid 10.
    const int mid = inset.top + (inset.bottom - inset.top) / 2;
    const ColorRef sel = theme.selectionColor;
    switch (theme.selStyle) {
    // Style 0 fills with the fill colour passed in, not theme.selectionColor.
    case 0:
        FillPixelRect(painter, inset, fill);
        break;
    case 1:
        // Style 1 draws only an outline in the selection colour, one pixel inside the inset.
        DrawRectOutline(painter, {r.left + 3, r.top + 2, r.right - 5, r.bottom - 3}, sel, false);
        break;
    case 2:
        // Style 2 uses two flat halves, the lower one darker.
        FillPixelRect(painter, {inset.left, inset.top, inset.right, mid}, sel);
        FillPixelRect(painter, {inset.left, mid, inset.right, inset.bottom}, ShadeDarker(sel, 15));
        break;
    case 3:
        FillPixelRect(painter, inset, sel);
        // Style 3 overlays the flat fill with a lighter-to-selection gradient ending 3 rows above
        // mid and a selection-to-darker gradient in the bottom rows.
        FillVerticalGradient(painter, r.left + 4, r.top + 2, r.right - 5, mid - 3, ShadeLighter(sel, 50), sel);
        FillVerticalGradient(painter, r.left + 4, r.bottom - 6, r.right - 5, r.bottom - 2, sel,
                             ShadeDarker(sel, 50));
        break;
    default:
        break;
    }
    // Every style, including unknown values, ends with the inset outline in a darker shade of
    // edge.
    DrawRectOutline(painter, inset, ShadeDarker(edge, 30), false);
}

void DrawItemBackground(QPainter &painter, const ColorTheme &theme, ColorRef edge, ColorRef fill,
                        const PixelRect &r, bool selected)
{
    // Border 0 paints only selected items; the Circuit ignores both `selected` and selStyle; any
    // other border value paints nothing.
    switch (theme.border) {
    case 0:
        if (selected)
            DrawSelectionStyle(painter, theme, edge, fill, r);
        break;
    case 1:
        DrawCircuit(painter, edge, fill, r);
        break;
    case 2:
        if (selected)
            DrawSelectionStyle(painter, theme, edge, fill, r);
        else
            DrawRectangleStyle(painter, edge, fill, r);
        break;
    default:
        break;
    }
}

void DrawRowBackground(QPainter &painter, const ColorTheme &theme, const PixelRect &r, bool odd)
{
    const ColorRef fill = odd ? theme.altBackColor : theme.backColor;
    // Odd rows take the alternate colours and a deeper edge shade (63 against 40); border 0 leaves
    // every row unpainted.
    const ColorRef edge = odd ? ShadeDarker(theme.altBackColor, 63) : ShadeDarker(theme.backColor, 40);
    if (theme.border == 1)
        DrawCircuit(painter, edge, fill, r);
    else if (theme.border == 2)
        DrawRectangleStyle(painter, edge, fill, r);
}

ColorRef RowFillColor(const ColorTheme &theme, bool odd, bool selected)
{
    // The alternate colour is answered only for odd rows under borders 1 and 2, matching what
    // DrawRowBackground paints.
    if (!selected)
        return (theme.border == 1 || theme.border == 2) && odd ? theme.altBackColor : theme.backColor;
    // A Circuit is filled with the selection colour whatever the style; the other
    // borders fill in styles 0, 2 and 3 (style 1 only outlines). Style 2 darkens the
    // lower half, on which the lower half of a centred text lies.
    if (theme.border == 1)
        return theme.selectionColor;
    // Border values other than 0, 1 and 2 paint no selection, so the plain background shows.
    if (theme.border != 0 && theme.border != 2)
        return theme.backColor;
    switch (theme.selStyle) {
    case 0:
    case 3:
        return theme.selectionColor;
    case 2:
        return ShadeDarker(theme.selectionColor, 15);
    default:
        return theme.backColor;
    }
}

void DrawEngravedLine(QPainter &painter, int x1, int x2, int y, ColorRef color)
{
    // A lighter line above and a darker line below the colour line give a three-pixel engraved
    // line centred on y.
    HorizontalLine(painter, x1, x2, y - 1, ToQColor(ShadeLighter(color, 64)));
    HorizontalLine(painter, x1, x2, y, ToQColor(color));
    HorizontalLine(painter, x1, x2, y + 1, ToQColor(ShadeDarker(color, 64)));
}

}  // namespace zv
