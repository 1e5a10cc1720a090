#pragma once
// What a list row shows in its icon place: the box of the pixels that differ from the
// row's background between the row's left edge and the end of an icon `iconWidth`
// pixels wide (rows draw their icon 5 pixels in, the text only after it), inside the
// outline and the gaps a row may be framed with.
#include <QRect>

class QAbstractItemView;

namespace zvtest {

/// The drawn icon's bounds in `row` of `list`, in viewport coordinates; empty when
/// nothing but background is drawn there. The row's column 4 pixels in is background
/// on every line of the row's box.
QRect DrawnIconBounds(QAbstractItemView &list, int row, int iconWidth);

}  // namespace zvtest
