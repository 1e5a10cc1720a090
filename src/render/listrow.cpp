/*
 * Draws generic list rows and emoticon-picker cells into an off-screen pixmap that starts filled
 * with the theme's backColor, then copies it to the target painter at the row's or cell's top-left
 * in one drawPixmap call. DrawListRow hands off to DrawRow. DrawRow uses RowPositions to turn the
 * request's painter rectangles into bitmap coordinates, then paints the background shape, the
 * icon, the label and each further column, in that order. ListRowLabelRect works on its own, in
 * painter coordinates.
 */
#include "render/listrow.h"

#include "render/colorshade.h"
#include "render/emoticons.h"
#include "render/itembackground.h"
#include "render/rendercontext.h"
#include "render/renderdevice.h"
#include "render/textfit.h"

#include <QPainter>

namespace zv {

QRect ListRowLabelRect(const QRect &row, int firstColumnWidth, bool hasImageList, int iconWidth)
{
    const int left = row.left() + (hasImageList ? iconWidth + 4 : 0);
    const int right = row.left() + firstColumnWidth;
    // The max stops the rectangle from inverting: a column 0 narrower than the icon gives a
    // zero-width label. Example: row left 0, column 0 width 100, icon 16 gives columns 20 to 99.
    return QRect(QPoint(left, row.top()), QPoint(std::max(left, right) - 1, row.bottom()));
}

namespace {

// One row's layout, in the off-screen bitmap's coordinates (row top-left at 0, 0):
//
//   | 5 |icon| . | 5 |2| label text ...      |2| 6 |col 1 text| 6 | 6 |col 2| 6 |
//   ^row left      ^label left (moved 5 right)   ^column 0 right edge
struct RowPositions {
    explicit RowPositions(const ListRowRequest &row)
    {
        const QPoint origin = row.rect.topLeft();
        area = PixelRect{0, 0, row.rect.width(), row.rect.height()};
        QRect label = row.labelRect.translated(-origin);
        // setLeft keeps the right edge, so only labelLeft moves; labelRight stays the first column
        // past the translated label.
        label.setLeft(label.left() + 5);
        labelLeft = label.left();
        labelRight = label.left() + label.width();
        // Inset 2 pixels on each side. The second point is inclusive, so the text takes the full
        // row height.
        textRect = QRect(QPoint(labelLeft + 2, 0), QPoint(labelRight - 2 - 1, area.bottom - 1));
        columnStart = row.firstColumnWidth;
    }
    PixelRect area;     // the whole row
    int labelLeft = 0;  // label left edge, 5 pixels right of the list's
    int labelRight = 0; // first column outside the label
    QRect textRect;     // where the label text goes
    int columnStart = 0;  // left edge of column 1
};

void DrawRow(QPainter &target, const RenderContext &context, const ListRowRequest &row)
{
    if (row.rect.isEmpty())
        return;
    const ColorTheme &theme = context.Theme();
    const RowPositions at(row);
    QPixmap bitmap(row.rect.size());
    // Filled first because DrawRowBackground leaves BORDER 0 rows untouched, so backColor shows
    // through them.
    bitmap.fill(ToQColor(theme.backColor));
    QPainter painter(&bitmap);
    painter.setFont(target.font());
    if (row.selected)
        DrawItemBackground(painter, theme, ShadeDarker(theme.selectionColor, 30), theme.selectionColor,
                           at.area, true);
    else
        DrawRowBackground(painter, theme, at.area, row.index % 2 == 1);

    if (row.hasImageList && !row.icon.isNull())
        painter.drawPixmap(5, at.area.Height() / 2 - row.icon.height() / 2, row.icon);

    RenderDevice device(context, painter);
    // Light theme text on a selected row is swapped for a fixed dark grey.
    const ColorRef textColor =
        row.selected && IsLightColor(theme.textColor) ? ColorRef(0x202020) : theme.textColor;
    device.SetTextColor(textColor);
    const QString label = FitTextWithEllipsis(device, row.text, at.labelRight - at.labelLeft - 8, false, true);
    if (!label.isEmpty()) {
        painter.setPen(ToQColor(textColor));
        painter.drawText(at.textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
    }

    int spanLeft = at.columnStart;
    for (const ListRowColumn &column : row.columns) {
        const int spanRight = spanLeft + column.width;
        const int spanWidth = spanRight - spanLeft;
        // A column is skipped when it has no width, starts at or past the row's right edge, ends
        // at or before 0, or has no text. spanLeft still advances past it.
        if (spanWidth > 0 && spanLeft < at.area.right && spanRight > 0 && !column.text.isEmpty()) {
            const QString fitted = FitColumnText(device, column.text, spanWidth, 12);
            Qt::Alignment align = Qt::AlignLeft;
            // Only text that fits unshortened keeps its right or centred alignment; shortened text
            // stays left-aligned.
            if (fitted == column.text) {
                if (column.alignment & Qt::AlignRight)
                    align = Qt::AlignRight;
                else if (column.alignment & Qt::AlignHCenter)
                    align = Qt::AlignHCenter;
            }
            painter.setPen(ToQColor(textColor));
            // 6 pixels of padding on each side, and the second point is inclusive. Example: a
            // column at 100 with width 50 draws in columns 106 to 143.
            painter.drawText(QRect(QPoint(spanLeft + 6, 0), QPoint(spanRight - 6 - 1, at.area.bottom - 1)),
                             align | Qt::AlignVCenter | Qt::TextSingleLine, fitted);
        }
        spanLeft = spanRight;
    }
    // Painting on the bitmap must end before the bitmap is copied to the target.
    painter.end();
    target.drawPixmap(row.rect.topLeft(), bitmap);
}

}  // namespace

void DrawListRow(QPainter &painter, const RenderContext &context, const ListRowRequest &row)
{
    DrawRow(painter, context, row);
}

void DrawPickerCell(QPainter &target, const RenderContext &context, const QRect &cell, bool selected,
                    const QString &code)
{
    if (cell.isEmpty())
        return;
    const ColorTheme &theme = context.Theme();
    QPixmap bitmap(cell.size());
    bitmap.fill(ToQColor(theme.backColor));
    QPainter painter(&bitmap);
    if (selected)
        DrawItemBackground(painter, theme, ShadeDarker(theme.selectionColor, 30), theme.selectionColor,
                           PixelRect{0, 0, cell.width(), cell.height()}, true);
    const std::optional<int> index = EmoticonIndex(code);
    // A code with no emoticon index, or an index beyond emoticonList, leaves only the background.
    if (index && *index < context.emoticonList.size()) {
        const QPixmap &picture = context.emoticonList.at(*index);
        // Centred by halving the spare space: a 40-pixel cell and a 24-pixel picture put the
        // picture at x = 8.
        painter.drawPixmap((cell.width() - picture.width()) / 2, (cell.height() - picture.height()) / 2, picture);
    }
    painter.end();
    target.drawPixmap(cell.topLeft(), bitmap);
}

}  // namespace zv
