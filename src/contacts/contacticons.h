#pragma once
// The icon resources that several screens share: the default contact picture, the
// emoticon faces and the number-type icons. A bitmap that cannot be loaded leaves
// its list empty; nothing is reported.
#include "layout/layoutmetrics.h"
#include "resources/bitmaps.h"

#include <QList>
#include <QPixmap>
#include <QSize>

namespace zv {

/// Bitmap 105 as stored (magenta transparent); null when missing.
QPixmap DefaultContactPicture();
/// Side of the emoticon artwork for the screen: 16, or 32 when both sides are at least 480.
int EmoticonIconSize(QSize screen);
/// The emoticon faces for the screen, bitmap 115 (16 x 16) or 119 (32 x 32) cut into
/// its frames (magenta transparent); empty when missing.
QList<QPixmap> EmoticonIcons(QSize screen);
/// Icon size for the screen: 8 when either side is under 240, 22 when both are at
/// least 480, else 16.
int NumberTypeIconSize(QSize screen);
/// Resource number of the number-type strip for that size: 107, 109 or 108.
int NumberTypeIconBitmap(QSize screen);
/// The number-type icons for the screen, indexed by field type; empty when missing.
QList<QPixmap> NumberTypeIcons(QSize screen);
/// The associated items' list icons for the metrics' screen class, bitmap 122 (16 x 16)
/// or, at `dialogArtworkScale` 2, 126 (32 x 32); empty when missing.
QList<QPixmap> AssociatedItemIcons(const LayoutMetrics &metrics);
/// The associated items' header picture, bitmap 121 (27 x 14) or at 2x 125 (54 x 28);
/// null when missing.
QPixmap AssociatedHeaderPicture(const LayoutMetrics &metrics);
/// The e-mail chooser's two icons, bitmap 120 (18 x 20) or at 2x 124 (36 x 40); empty
/// when missing.
QList<QPixmap> MailChooserIcons(const LayoutMetrics &metrics);

/// The contact chooser's icons: bitmap 312 (16 x 16) when a side is under 240, else
/// 161 (22 x 22), or at `dialogArtworkScale` 2 bitmap 127 (44 x 44); empty when missing.
QList<QPixmap> ContactChooserIcons(const LayoutMetrics &metrics, QSize screen);

/// The shared icon resources, made once when the contacts application is started.
struct ContactIcons {
    QPixmap defaultContactPicture;   // DefaultContactPicture()
    QList<QPixmap> emoticonIcons;    // EmoticonIcons(screen)
    QList<QPixmap> numberTypeIcons;  // NumberTypeIcons(screen)
    int numberTypeIconSize = 0;      // side of each number-type icon; 0 before loading
};

/// Loads all three for the screen.
ContactIcons LoadContactIcons(QSize screen);

}  // namespace zv
