/*
 * Works out where each part of an option row lies, and draws the row. OptionRowPositions::For
 * derives every rectangle from the label rectangle's right edge, the measured caption and choice
 * texts, and the option sizes of LayoutMetrics. DrawOptionRow computes those positions in a pixmap
 * of the row's size, paints the background, icon, caption and the value by kind, and then copies
 * the pixmap to the target. Changing For moves both the drawing and, through the list's taps, the
 * places that react.
 */
#include "options/optionrowpainter.h"

#include "layout/layoutmetrics.h"
#include "render/colorshade.h"
#include "render/itembackground.h"
#include "render/readablecolor.h"
#include "render/rendercontext.h"

#include <QFontMetrics>
#include <QPainter>

namespace zv {
namespace {

constexpr ColorRef kGrey = 0x808080;
constexpr ColorRef kRed = 0x0000C0;
constexpr ColorRef kDarkRed = 0x000080;
constexpr ColorRef kDarkBlue = 0x800000;
constexpr ColorRef kSelectedText = 0x202020;
constexpr auto kTextFormat = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;

// Null for a missing icon list, an index outside it or an empty pixmap, so callers skip the
// drawing by testing the result alone.
const QPixmap *IconAt(const QList<QPixmap> *icons, int index)
{
    if (!icons || index < 0 || index >= icons->size() || icons->at(index).isNull())
        return nullptr;
    return &icons->at(index);
}

// Draws icon `index` at the box's left, centred in the box's height.
void DrawIconInBox(QPainter &painter, const QList<QPixmap> *icons, int index, const QRect &box)
{
    if (const QPixmap *icon = IconAt(icons, index))
        painter.drawPixmap(box.left(), box.top() + (box.height() - icon->height()) / 2, *icon);
}

// A rectangle from left to right (right excluded) and top to bottom (bottom excluded).
QRect Span(int left, int top, int right, int bottom)
{
    // QRect's two-point form counts the bottom-right point as inside, hence the -1: Span(0, 0, 10,
    // 5) is 10 wide and 5 high.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

}  // namespace

OptionRowPositions OptionRowPositions::For(const QRect &rowRect, const QRect &labelRect, const OptionRow &row,
                                           const QFontMetrics &font, const LayoutMetrics &sizes)
{
    OptionRowPositions at;
    const int top = rowRect.top();
    const int bottom = rowRect.top() + rowRect.height();
    // right is one past the label rectangle's last column; the value parts are placed by insets
    // from it, so they move with the list's width.
    const int right = labelRect.left() + labelRect.width();
    const int labelLeft = labelRect.left() + 6;
    at.label = Span(labelLeft, top, right - 30, bottom);
    // Measured on the full caption, so a long caption pushes labelEnd, and with it a text row's
    // value, to the right.
    at.labelEnd = labelLeft + font.horizontalAdvance(row.label) + 8;
    at.icon = QPoint(rowRect.left() + 2, top + sizes.optionIconTop);

    const int boxLeft = right - sizes.optionBoxInset;
    at.tickBox = Span(boxLeft, top, right - 12, bottom - 4);
    at.tickTap = Span(right - sizes.optionTapInset, top, right, bottom);

    const int textWidth = font.horizontalAdvance(CurrentChoiceText(row));
    // The area's left edge follows the width of the current choice's text, so it moves when the
    // choice changes; a choice outside the choices measures as 0.
    at.valueArea = Span(right - textWidth - sizes.optionChoiceExtra, top, right - 4, bottom);
    const int areaRight = at.valueArea.left() + at.valueArea.width();
    at.leftArrowX = at.valueArea.left();
    at.rightArrowX = areaRight - sizes.optionRightArrowInset;
    at.arrowY = top + sizes.optionArrowTop;
    const int textLeft = at.valueArea.left() + sizes.optionChoiceTextLeft;
    at.choiceText = Span(textLeft, top, textLeft + textWidth, bottom);

    at.swatch = Span(right - 28, top + 4, right - 10, bottom - 4);
    at.valueText = Span(at.labelEnd, top, right - 30, bottom);
    at.editBox = at.tickBox;
    // The edit button is as wide as the tick box on a large screen, so its tap area
    // widens with it as the tick box's does.
    at.editTap = at.tickTap;

    // The caption stops where the value begins, so a long caption on a narrow screen
    // is shortened rather than drawn under the arrows, box or value.
    int labelStop = at.label.left() + at.label.width();
    if (row.kind == OPTION_CHOICE)
        labelStop = std::min(labelStop, at.valueArea.left() - 2);
    else if (row.kind == OPTION_ON_OFF || row.kind == OPTION_COLOR || row.kind == OPTION_COLOR_ICON)
        labelStop = std::min(labelStop, at.tickBox.left() - 2);
    // max keeps the width from going negative: label left 20 and value area left 15 give a stop of
    // 13, so right becomes 19 and the label is 0 wide.
    at.label.setRight(std::max(at.label.left(), labelStop) - 1);
    return at;
}

ColorRef ChoiceTextColor(const OptionRow &row, ColorRef backColor)
{
    if (row.readOnly)
        return kGrey;
    return IsDarkColor(backColor) ? kRed : kDarkRed;
}

void DrawOptionRow(QPainter &target, const RenderContext &context, const OptionRowRequest &request)
{
    if (request.rect.isEmpty() || !request.row)
        return;
    const OptionRow &row = *request.row;
    const ColorTheme &theme = context.Theme();
    // The row is drawn into a pixmap of its own size, filled first with the theme's back colour,
    // and reaches the target in a single copy.
    QPixmap bitmap(request.rect.size());
    bitmap.fill(ToQColor(theme.backColor));
    if (row.kind == OPTION_SPACER) {
        target.drawPixmap(request.rect.topLeft(), bitmap);
        return;
    }
    QPainter painter(&bitmap);
    painter.setFont(context.listFont);
    const QFontMetrics metrics(context.listFont);
    const QPoint origin = request.rect.topLeft();
    // Positions are computed in pixmap coordinates: the row starts at 0,0 and the label rectangle
    // is shifted back by the row's origin, so for a row at y 120 it moves up by 120.
    const QRect rowRect(QPoint(0, 0), request.rect.size());
    const OptionRowPositions at =
        OptionRowPositions::For(rowRect, request.labelRect.translated(-origin), row, metrics, context.metrics);
    const PixelRect area{0, 0, rowRect.width(), rowRect.height()};
    if (request.selected)
        DrawItemBackground(painter, theme, ShadeDarker(theme.selectionColor, 30), theme.selectionColor, area, true);
    else
        DrawRowBackground(painter, theme, area, request.index % 2 == 1);

    if (row.icon != -1)
        if (const QPixmap *icon = IconAt(request.icons, row.icon))
            painter.drawPixmap(at.icon, *icon);

    // The value colours were chosen for light rows: on a dark theme or a mid-tone
    // selection they give way to a counterpart that reads on what is behind them.
    const ColorRef behind = RowFillColor(theme, request.index % 2 == 1, request.selected);
    const ColorRef labelColor =
        request.selected && IsLightColor(theme.textColor) ? kSelectedText : theme.textColor;
    painter.setPen(ToQColor(labelColor));
    painter.drawText(at.label, kTextFormat, metrics.elidedText(row.label, Qt::ElideRight, at.label.width()));

    switch (row.kind) {
    case OPTION_ON_OFF:
        DrawIconInBox(painter, request.icons, row.checked ? 1 : 0, at.tickBox);
        break;
    case OPTION_CHOICE:
        if (const QPixmap *left = IconAt(request.icons, 2))
            painter.drawPixmap(at.leftArrowX, at.arrowY, *left);
        if (const QPixmap *right = IconAt(request.icons, 3))
            painter.drawPixmap(at.rightArrowX, at.arrowY, *right);
        // The red or grey from ChoiceTextColor is chosen against the theme's back colour, then
        // passed through ReadableTextColor against the actual row fill.
        painter.setPen(ToQColor(ReadableTextColor(ChoiceTextColor(row, theme.backColor), behind)));
        painter.drawText(at.choiceText, kTextFormat, CurrentChoiceText(row));
        break;
    case OPTION_COLOR:
    case OPTION_COLOR_ICON:
        FillPixelRect(painter, PixelRect::FromQRect(at.swatch), row.color);
        DrawRectOutline(painter, PixelRect{at.swatch.left(), at.swatch.top(), at.swatch.right(), at.swatch.bottom()},
                        ShadeDarker(row.color, 40), false);
        break;
    case OPTION_TEXT_SHOWN:
    case OPTION_TEXT_EDITED:
        painter.setPen(ToQColor(ReadableTextColor(kDarkBlue, behind)));
        // A caption that reaches past right - 30 leaves the value rectangle empty or inverted; in
        // that case no value text is drawn.
        if (at.valueText.width() > 0)
            painter.drawText(at.valueText, kTextFormat,
                             metrics.elidedText(row.valueText, Qt::ElideRight, at.valueText.width()));
        if (request.icons)
            DrawIconInBox(painter, request.icons, 24, at.editBox);
        break;
    default:
        break;
    }
    painter.end();
    target.drawPixmap(origin, bitmap);
}

}  // namespace zv
