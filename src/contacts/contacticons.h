#pragma once
// The icon resources that several screens share: the default contact picture, the
// emoticon faces and the number-type icons. Their sizes are the layout metrics'; each
// size has its own bitmap. A bitmap that cannot be loaded leaves its list empty;
// nothing is reported.
#include "layout/layoutmetrics.h"
#include "resources/bitmaps.h"

#include <QList>
#include <QPixmap>
#include <QSize>

namespace zv {

/// Bitmap 105 as stored (magenta transparent); null when missing.
QPixmap DefaultContactPicture();
/// The emoticon faces at the metrics' `emoticonSize`, bitmap 115 (16 x 16) or at 32
/// bitmap 119 (32 x 32) cut into its frames (magenta transparent); empty when missing.
QList<QPixmap> EmoticonIcons(const LayoutMetrics &metrics);
/// Resource number of the number-type strip of `side`: 107 for 8, 109 for 22, else 108 (16).
int NumberTypeIconBitmap(int side);
/// The number-type icons at the metrics' `numberTypeIconSize`, indexed by field type;
/// empty when missing.
QList<QPixmap> NumberTypeIcons(const LayoutMetrics &metrics);
/// The associated items' list icons for the metrics' screen class, bitmap 122 (16 x 16)
/// or, at `dialogArtworkScale` 2, 126 (32 x 32); empty when missing.
QList<QPixmap> AssociatedItemIcons(const LayoutMetrics &metrics);
/// The associated items' header picture, bitmap 121 (27 x 14) or at 2x 125 (54 x 28);
/// null when missing.
QPixmap AssociatedHeaderPicture(const LayoutMetrics &metrics);
/// The e-mail chooser's two icons, bitmap 120 (18 x 20) or at 2x 124 (36 x 40); empty
/// when missing.
QList<QPixmap> MailChooserIcons(const LayoutMetrics &metrics);

/// The contact chooser's icons at the metrics' `contactChooserIconSize`: bitmap 127 for
/// 44 (44 x 44), 161 for 22 (22 x 22), else 312 (16 x 16); empty when missing.
QList<QPixmap> ContactChooserIcons(const LayoutMetrics &metrics);

/// The shared icon resources, made once when the contacts application is started.
struct ContactIcons {
    QPixmap defaultContactPicture;   // DefaultContactPicture()
    QList<QPixmap> emoticonIcons;    // EmoticonIcons(metrics)
    QList<QPixmap> numberTypeIcons;  // NumberTypeIcons(metrics)
    int numberTypeIconSize = 0;      // side of each number-type icon; 0 before loading
};

/// Loads all three at the metrics' sizes.
ContactIcons LoadContactIcons(const LayoutMetrics &metrics);

}  // namespace zv
