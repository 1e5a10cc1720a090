#pragma once
// Screen size classes: icon, picture, row and layout sizes follow them.
#include <QSize>

namespace zv {

enum class ScreenClass { Small, Medium, Large };

/// The screen taken when none is given: 240 x 320, a medium screen in portrait.
inline constexpr QSize kDefaultScreenSize(240, 320);

/// Small: width or height below 240; Large: both at least 480; else Medium.
ScreenClass ClassifyScreen(QSize screen);
/// Width or height below 240 pixels.
bool SmallScreen(QSize screen);
/// Neither small nor large.
bool MediumScreen(QSize screen);
/// Width and height both at least 480 pixels.
bool LargeScreen(QSize screen);

}  // namespace zv
