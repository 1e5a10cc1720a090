#pragma once
// Pixel sizes of the main window's layout, fixed once at start-up from the screen
// size (large values on a screen at least 480 pixels in both directions).
#include <QSize>

namespace zv {

struct LayoutMetrics {
    int titleFontHeight = 20;         // listFont and titleFont
    int fontHeightDefault = 20;       // FONTHGT before the settings are read
    int pictureSize = 40;             // contact picture in the lists
    int replyAreaHeight = 48;         // kept free below the message list for the reply box
    int newMessageHeaderHeight = 40;  // kept free above the new message box
    int titleStripHeight = 24;        // the window title strip at the top of the screen
    int softKeyBarHeight = 26;        // the soft-key bar at the bottom of the screen

    /// The metrics for a screen of `screen` pixels.
    static LayoutMetrics ForScreen(QSize screen);
};

}  // namespace zv
