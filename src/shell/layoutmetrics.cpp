/*
 * Screens that LargeScreen rejects keep the defaults; otherwise all seven sizes are replaced with
 * the larger values.
 */
#include "shell/layoutmetrics.h"

#include "platform/core/screenclass.h"

namespace zv {

LayoutMetrics LayoutMetrics::ForScreen(QSize screen)
{
    LayoutMetrics m;
    if (!LargeScreen(screen))
        return m;
    m.titleFontHeight = 26;
    m.fontHeightDefault = 26;
    m.pictureSize = 70;
    m.replyAreaHeight = 88;
    m.newMessageHeaderHeight = 80;
    m.titleStripHeight = 36;
    m.softKeyBarHeight = 44;
    return m;
}

}  // namespace zv
