#include "contacts/contacticons.h"

#include "platform/core/screenclass.h"
#include "resources/bitmaps.h"

namespace zv {

QPixmap DefaultContactPicture() { return LoadTransparentBitmap(IDB_DEFAULT_CONTACT); }

int EmoticonIconSize(QSize screen) { return ClassifyScreen(screen) == ScreenClass::Large ? 32 : 16; }

QList<QPixmap> EmoticonIcons(QSize screen)
{
    const int side = EmoticonIconSize(screen);
    return LoadIconStrip(side == 32 ? IDB_EMOTICONS_LARGE : IDB_EMOTICONS, QSize(side, side));
}

int NumberTypeIconSize(QSize screen)
{
    switch (ClassifyScreen(screen)) {
    case ScreenClass::Small: return 8;
    case ScreenClass::Large: return 22;
    case ScreenClass::Medium: break;
    }
    return 16;
}

int NumberTypeIconBitmap(QSize screen)
{
    switch (ClassifyScreen(screen)) {
    case ScreenClass::Small: return IDB_NUMBER_TYPES_8;
    case ScreenClass::Large: return IDB_NUMBER_TYPES_22;
    case ScreenClass::Medium: break;
    }
    return IDB_NUMBER_TYPES_16;
}

QList<QPixmap> NumberTypeIcons(QSize screen)
{
    const int side = NumberTypeIconSize(screen);
    return LoadIconStrip(NumberTypeIconBitmap(screen), QSize(side, side));
}

QList<QPixmap> AssociatedItemIcons(const LayoutMetrics &metrics)
{
    const int scale = metrics.dialogArtworkScale;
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

QList<QPixmap> ContactChooserIcons(const LayoutMetrics &metrics, QSize screen)
{
    if (metrics.dialogArtworkScale == 2)
        return LoadIconStrip(IDB_CONTACT_ICONS_2X, QSize(44, 44));
    if (screen.width() >= 240 && screen.height() >= 240)
        return LoadIconStrip(IDB_CONTACT_ICONS_LARGE, QSize(22, 22));
    return LoadIconStrip(IDB_CONTACT_ICONS_SMALL, QSize(16, 16));
}

ContactIcons LoadContactIcons(QSize screen)
{
    ContactIcons icons;
    icons.defaultContactPicture = DefaultContactPicture();
    icons.emoticonIcons = EmoticonIcons(screen);
    icons.numberTypeIcons = NumberTypeIcons(screen);
    icons.numberTypeIconSize = NumberTypeIconSize(screen);
    return icons;
}

}  // namespace zv
