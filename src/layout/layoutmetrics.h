#pragma once
// Every pixel size that follows the screen: the main window's strips and bands, the
// contact picture, the list rows and the font heights. Fixed once at start-up from the
// screen size; the shell lays out its windows with it, the painters draw with it and
// the tests check against it, so a size is decided here and nowhere else.
//
//   +------------------------------+  titleStripHeight
//   | new message header           |  newMessageHeaderHeight (NewMessage only)
//   | lists / message view         |  rows: conversationRowHeight, messageRowHeight ...
//   |------------------------------|
//   | reply box                    |  replyAreaHeight (ConversationView only)
//   +------------------------------+  softKeyBarHeight
#include "platform/core/screenclass.h"

#include <QSize>
#include <cstdint>
#include <span>

namespace zv {

struct LayoutMetrics {
    ScreenClass screenClass = ScreenClass::Medium;  // what the sizes below follow
    int titleFontHeight = 20;         // cell height of listFont and titleFont
    int fontHeightDefault = 20;       // FONTHGT before the settings are read
    int pictureSize = 40;             // contact picture in the lists and the message view
    int headerPictureSize = 18;       // contact picture (or received icon) in a message's header
    int replyAreaHeight = 48;         // kept free below the message list for the reply box
    int newMessageHeaderHeight = 40;  // kept free above the new message box
    int messageViewHeaderHeight = 46; // picture and date lines of the single message; a tap below opens its items
    int loadingPictureSize = 125;     // the loading picture, centred in the client area (bitmap 113, 114 large)
    int titleStripHeight = 24;        // the window title strip at the top of the screen
    int titleStripFontHeight = 20;    // cell height of the title strip's bold text, inside the strip
    int softKeyBarHeight = 26;        // the soft-key bar at the bottom of the screen
    int softKeyMenuFontHeight = 17;   // cell height of the soft-key popup's items (the labels' 13-pixel size)
    int conversationRowHeight = 44;   // conversation list row
    int conversationTitleTop = 3;     // top of a conversation row's first line
    int conversationLineGap = 2;      // extra space above a conversation row's second line
    int messageRowHeight = 44;        // message list row in the two-line form (ONELINE 0)
    int oneLineRowHeight = 27;        // message list row in the one-line form (ONELINE 1)
    int dialogRowHeight = 26;         // mail chooser and every owner-drawn dialog list
    int numberTypeIconSize = 16;      // side of a number-type icon (bitmap 107/108/109)
    int statusIconSize = 20;          // side of a message's status icon (bitmap 111; 112's 30-pixel frames)
    int statusIconAdvance = 22;       // room a status icon takes before the text after it
    int emoticonSize = 16;            // side of the emoticon artwork (bitmap 115; 119's 32-pixel faces)
    int emoticonGap = 2;              // space after an emoticon drawn in a line
    bool emoticonCentred = false;     // an emoticon centred on its line's height, else at the line's top
    bool conversationTitleFitted = true;  // a conversation row's title shortened with "..." to the row
    int contactChooserIconSize = 22;  // side of the contact chooser's icons (bitmap 312, 161 or 127)
    int dialogArtworkScale = 1;       // 2 on large screens: dialog list icons and header pictures use their
                                      // 2x bitmaps, the About box draws its icon at twice its size
    int messageViewDateDrop = 0;      // extra space between the single message's title and date lines
    int messageBodyLeft = 6;          // the single message's text, from the client's left edge
    int messageBodyGap = 8;           // the single message's text, below the header's grey line
    int optionsHeaderHeight = 46;     // the Options dialog's painted header above its list, on every screen
    int choiceHeaderHeight = 34;      // the Associated Items dialog's header above its list, on every screen
    int choiceHeaderFontHeight = 21;  // cell height of that header's bold text
    // One row of the Options list (options/optionrowpainter.h draws the picture); the
    // insets are from the label rectangle's right edge.
    int optionIconSize = 12;          // side of the Options icons (bitmap 116; 117's 23-pixel icons)
    int optionIconTop = 6;            // the row's own icon, below the row's top
    int optionBoxInset = 28;          // left edge of the tick box and the edit button
    int optionTapInset = 32;          // left edge of the taps on the box or the button
    int optionChoiceExtra = 38;       // a choice area is the choice text's width and this
    int optionChoiceTextLeft = 15;    // the choice text, from the choice area's left edge
    int optionRightArrowInset = 16;   // the right arrow, from the choice area's right edge
    int optionArrowTop = 6;           // both arrows, below the row's top

    /// The metrics for a screen of `screen` pixels: Small when a side is under 240,
    /// Large when both are at least 480; medium rows are 2 pixels taller in landscape
    /// (height under 320 and width over 240). An empty size counts as Small.
    static LayoutMetrics ForScreen(QSize screen);
    /// Row height of the list with control id `listId` (IDC_CONVERSATION_LIST,
    /// IDC_MESSAGE_LIST, anything else a dialog list); `oneLine` is ONELINE: anything but
    /// ONELINE_TWO_LINES picks the one-line message rows.
    int ListRowHeight(int listId, uint32_t oneLine) const;
    /// The message font heights (FONTHGT) the Options screen offers on this screen class,
    /// ascending: 16, 18, 20, or on a large screen 22, 24, 26, 28. Never empty.
    std::span<const uint32_t> OfferedFontHeights() const;

    bool operator==(const LayoutMetrics &) const = default;
};

}  // namespace zv
