#include "drawnicon.h"

#include <QAbstractItemView>
#include <QImage>

#include <algorithm>

namespace zvtest {

QRect DrawnIconBounds(QAbstractItemView &list, int row, int iconWidth)
{
    const QImage picture = list.viewport()->grab().toImage();
    // Four pixels in from the left and two from the other edges, past the outline a row
    // may be framed with; the icon starts one pixel further in.
    const QRect rect = list.visualRect(list.model()->index(row, 0)).adjusted(4, 2, -2, -2).intersected(picture.rect());
    if (rect.isEmpty())
        return {};
    const QRgb background = picture.pixel(rect.left(), rect.center().y());
    QRect bounds;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        // Lines whose left column is not the background lie outside the row's box.
        if (picture.pixel(rect.left(), y) != background)
            continue;
        for (int x = rect.left(); x < std::min(rect.left() + 1 + iconWidth, rect.right() + 1); ++x)
            if (picture.pixel(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
    }
    return bounds;
}

}  // namespace zvtest
