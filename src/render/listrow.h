#pragma once
// Generic owner-drawn list rows (the mail chooser, the dialog lists) and the cells of
// the emoticon picker's grid. A row is drawn off-screen and copied to the painter in
// one piece.
#include "render/pixelrect.h"

#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>

class QPainter;

namespace zv {

struct RenderContext;

struct ListRowColumn {
    int width = 0;                               // column width in pixels
    Qt::Alignment alignment = Qt::AlignLeft;     // Qt::AlignLeft, AlignRight or AlignHCenter
    QString text;                                // the sub-item text; empty draws nothing
};

struct ListRowRequest {
    QRect rect;                  // the row on the painter
    int index = 0;               // row index: odd rows get the alternate colours
    bool selected = false;       // the row's selected state
    QString text;                // the label (column 0)
    bool hasImageList = false;   // the list has a small-icon image list
    QPixmap icon;                // the row's image; null draws none
    QRect labelRect;             // column 0's label portion, on the painter
    int firstColumnWidth = 0;    // width of column 0: further columns start at its right
    QList<ListRowColumn> columns;  // columns 1 and on, in order
};

/// Draws the row: background by BORDER and SELSTYLE, the icon at x = 5 vertically
/// centred, the label shortened with "..." and every further column fitted to its span.
/// Uses the painter's font for the texts. An empty label draws no text.
void DrawListRow(QPainter &painter, const RenderContext &context, const ListRowRequest &row);
/// One cell of the emoticon picker's grid: backColor, the selection shape when
/// `selected`, and the picture of emoticon code `code` centred, at the screen's artwork
/// size (pictures whatever EMOTICONS says). A text that is not a code, or a missing
/// picture, leaves only the background.
void DrawPickerCell(QPainter &painter, const RenderContext &context, const QRect &cell, bool selected,
                    const QString &code);
/// The label rectangle a list gives for a row: after the icon when the list has an
/// image list (icon width + 4), else from the row's left edge; as wide as column 0.
QRect ListRowLabelRect(const QRect &row, int firstColumnWidth, bool hasImageList, int iconWidth);

}  // namespace zv
