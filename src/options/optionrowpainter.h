#pragma once
// Drawing one row of the Options screen's list, and where its parts lie: the taps of
// the list (render/optionlist.h) use the same positions as the drawing, so a tap on
// what is drawn always hits it.
//
//   |icon| 6 | label text | 8 |  <- label end    value area ... |<- right (label rect's right edge)
//   on/off:  ......................................  [box]  12 |        box right - 28 .. right - 12
//   choice:  .......................  [<] 15  choice text  [>] 4 |     area right - w - 38 .. right - 4
//   colour:  ......................................  [swatch] 10 |     right - 28 .. right - 10
//   text:    label | value text .........  30 |  [...]  12 |             value up to right - 30
// Those are the sizes of a small or medium screen; a large screen's box, edit button and
// choice area are wider (36, 56) for the 23-pixel icons (the option sizes of
// layout/layoutmetrics.h).
#include "options/optionrow.h"

#include <QList>
#include <QPixmap>
#include <QRect>

class QFontMetrics;
class QPainter;

namespace zv {

struct LayoutMetrics;
struct RenderContext;

struct OptionRowPositions {
    /// The parts of `row` drawn in `rowRect` whose label rectangle is `labelRect` (both
    /// in the same coordinates), the texts measured with `font`, the insets and offsets
    /// taken from the option sizes of `sizes`.
    static OptionRowPositions For(const QRect &rowRect, const QRect &labelRect, const OptionRow &row,
                                  const QFontMetrics &font, const LayoutMetrics &sizes);

    QRect label;         // where the caption is drawn (shortened with "..." to fit)
    int labelEnd = 0;    // where a text row's value starts: after the caption and 8 pixels
    QRect tickBox;       // an on/off row's box; the icon is centred in its height
    QRect tickTap;       // taps here toggle an on/off row
    QRect valueArea;     // a choice row's arrows and text; taps left of its middle go back
    int leftArrowX = 0;  // left arrow (icon 2) of a choice row
    int rightArrowX = 0; // right arrow (icon 3)
    int arrowY = 0;      // top of both arrows
    QRect choiceText;    // a choice row's current choice
    QRect swatch;        // a colour row's colour
    QRect valueText;     // a text row's value
    QRect editBox;       // a text row's edit button (icon 24), centred in its height
    QRect editTap;       // taps here edit a text row of kind 7
    QPoint icon;         // the row's own icon
};

struct OptionRowRequest {
    QRect rect;                          // the row on the painter
    QRect labelRect;                     // the label part of column 0, as the list reports it
    int index = 0;                       // row index: odd rows get the alternate colours
    bool selected = false;               // the row's selected state
    const OptionRow *row = nullptr;      // what to draw; null draws nothing
    const QList<QPixmap> *icons = nullptr;  // the list's icon list; null: the list has none
};

/// Draws the row off-screen in the context's list font and copies it to the painter:
/// the background (theme colour, or the selection shape), the row's icon, the caption
/// and the value by kind. A spacer is the background alone. Icons missing from the
/// list, a choice outside the choices and an empty row rectangle draw nothing. A value
/// colour that would fall under 4.5:1 on the row's background is drawn in its readable
/// counterpart (render/readablecolor.h).
void DrawOptionRow(QPainter &painter, const RenderContext &context, const OptionRowRequest &request);
/// The colour of a choice text: grey when read-only, else red on a dark background
/// colour, dark red otherwise.
ColorRef ChoiceTextColor(const OptionRow &row, ColorRef backColor);

}  // namespace zv
