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
