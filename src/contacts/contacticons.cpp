/*
 * Picks the bitmap and cell size of each icon set from the layout metrics and cuts the bitmap into
 * pixmaps with LoadIconStrip. LoadContactIcons gathers the contact picture, the emoticons and the
 * number-type icons into one ContactIcons.
 */
#include "contacts/contacticons.h"

#include "resources/bitmaps.h"

namespace zv {

QPixmap DefaultContactPicture() { return LoadTransparentBitmap(IDB_DEFAULT_CONTACT); }

QList<QPixmap> EmoticonIcons(const LayoutMetrics &metrics)
{
    const int side = metrics.emoticonSize;
    // Only a side of exactly 32 picks the large strip; any other side cuts the normal bitmap at
    // that size.
    return LoadIconStrip(side == 32 ? IDB_EMOTICONS_LARGE : IDB_EMOTICONS, QSize(side, side));
}

int NumberTypeIconBitmap(int side)
{
    if (side == 8)
        return IDB_NUMBER_TYPES_8;
    if (side == 22)
        return IDB_NUMBER_TYPES_22;
    // Any side other than 8 or 22, such as 16 or 20, falls back to the 16 bitmap.
    return IDB_NUMBER_TYPES_16;
}

QList<QPixmap> NumberTypeIcons(const LayoutMetrics &metrics)
{
    const int side = metrics.numberTypeIconSize;
    return LoadIconStrip(NumberTypeIconBitmap(side), QSize(side, side));
}

QList<QPixmap> AssociatedItemIcons(const LayoutMetrics &metrics)
{
    const int scale = metrics.dialogArtworkScale;
    // A scale of 2 picks the large strip with 32 by 32 cells; any other scale uses the normal
    // bitmap with cells of 16 times the scale.
    return LoadIconStrip(scale == 2 ? IDB_ASSOCIATED_ICONS_LARGE : IDB_ASSOCIATED_ICONS, QSize(16, 16) * scale);
}

QPixmap AssociatedHeaderPicture(const LayoutMetrics &metrics)
{
    return LoadTransparentBitmap(metrics.dialogArtworkScale == 2 ? IDB_ASSOCIATED_HEADER_LARGE : IDB_ASSOCIATED_HEADER);
}

QList<QPixmap> MailChooserIcons(const LayoutMetrics &metrics)
{
    const int scale = metrics.dialogArtworkScale;
    return LoadIconStrip(scale == 2 ? IDB_MAIL_CHOOSER_LARGE : IDB_MAIL_CHOOSER, QSize(18, 20) * scale);
}

QList<QPixmap> ContactChooserIcons(const LayoutMetrics &metrics)
{
    const int side = metrics.contactChooserIconSize;
    if (side == 44)
        return LoadIconStrip(IDB_CONTACT_ICONS_2X, QSize(side, side));
    if (side == 22)
        return LoadIconStrip(IDB_CONTACT_ICONS_LARGE, QSize(side, side));
    // Sides other than 44 and 22 use the small strip, cut at that side.
    return LoadIconStrip(IDB_CONTACT_ICONS_SMALL, QSize(side, side));
}

ContactIcons LoadContactIcons(const LayoutMetrics &metrics)
{
    ContactIcons icons;
    icons.defaultContactPicture = DefaultContactPicture();
    icons.emoticonIcons = EmoticonIcons(metrics);
    icons.numberTypeIcons = NumberTypeIcons(metrics);
    icons.numberTypeIconSize = metrics.numberTypeIconSize;
    return icons;
}

}  // namespace zv
