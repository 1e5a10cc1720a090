#pragma once
// The background shapes of list rows and message items, chosen by the BORDER and
// SELSTYLE settings, and the separators. Lines follow one rule everywhere: a line
// from a to b covers a and stops before b.
#include "render/pixelrect.h"
#include "settings/colortheme.h"

class QPainter;

namespace zv {

/// Fills rows top + 1 to bottom - 2 with a blend from `topColor` toward `bottomColor`
/// (rows top and bottom - 1 are left alone); two rows or fewer draw nothing.
void FillVerticalGradient(QPainter &painter, int left, int top, int right, int bottom,
                          ColorRef topColor, ColorRef bottomColor);
/// One-pixel outline covering columns left..right and rows top..bottom, both inclusive.
void DrawRectOutline(QPainter &painter, const PixelRect &r, ColorRef color, bool dashed);
/// Fills `r` with `color`; nothing when it is empty.
void FillPixelRect(QPainter &painter, const PixelRect &r, ColorRef color);
/// The item shape by `theme.border` and `theme.selStyle`; an unknown BORDER draws
/// nothing, an unknown SELSTYLE draws only the outline.
void DrawItemBackground(QPainter &painter, const ColorTheme &theme, ColorRef edge, ColorRef fill,
                        const PixelRect &r, bool selected);
/// The unselected list row shape: odd rows in altBackColor, even rows in backColor;
/// BORDER 0 leaves the caller's background untouched.
void DrawRowBackground(QPainter &painter, const ColorTheme &theme, const PixelRect &r, bool odd);
/// The colour behind a row's text as DrawRowBackground or, for a selected row,
/// DrawItemBackground fills it: the selection colour where the selection style fills
/// (its darker lower half in style 2), altBackColor for an odd row with a border,
/// backColor otherwise (also for unknown BORDER and SELSTYLE values, which fill nothing).
ColorRef RowFillColor(const ColorTheme &theme, bool odd, bool selected);
/// The grey of every separator line: under the reply area, the message view's and the
/// dialogs' headers.
inline constexpr ColorRef kSeparatorColor = 0x8C8C8C;

/// Three-line separator from x1 to x2 (x2 excluded): lighter at y - 1, `color` at y,
/// darker at y + 1.
void DrawEngravedLine(QPainter &painter, int x1, int x2, int y, ColorRef color);

}  // namespace zv
