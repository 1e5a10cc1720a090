/*
 * Sorts a size by its sides: either side below 240 is Small, tested first, so 200 x 600 is Small,
 * 480 x 640 Large and 240 x 320 Medium.
 */
#include "platform/core/screenclass.h"

namespace zv {

ScreenClass ClassifyScreen(QSize screen)
{
    if (screen.width() < 240 || screen.height() < 240)
        return ScreenClass::Small;
    if (screen.width() >= 480 && screen.height() >= 480)
        return ScreenClass::Large;
    return ScreenClass::Medium;
}

bool SmallScreen(QSize screen) { return ClassifyScreen(screen) == ScreenClass::Small; }
bool MediumScreen(QSize screen) { return ClassifyScreen(screen) == ScreenClass::Medium; }
bool LargeScreen(QSize screen) { return ClassifyScreen(screen) == ScreenClass::Large; }

}  // namespace zv
