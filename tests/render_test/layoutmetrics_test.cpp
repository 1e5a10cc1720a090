// The sizes of the artwork, the single message and the Options rows for each screen
// class: a class given another class's size draws its bitmaps cut wrong or its rows
// and taps out of place.
#include "contacts/contacticons.h"
#include "layout/layoutmetrics.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zv;

namespace {

// Each case gives a screen size and every value LayoutMetrics::ForScreen must return for it. Sizes
// at the edges pin where one class ends: 239x800 is still small, and 480x479 is still medium while
// 480x640 is large.
TEST(LayoutMetrics, SizesFollowTheScreenClass)
{
    // The fields are in the same order as each initialiser in cases. A value shifted by one column
    // would be checked against the wrong metric without any error.
    struct Case {
        const char *name;
        QSize screen;
        int statusIcon, emoticon, emoticonGap;
        bool emoticonCentred, titleFitted;
        int chooserIcon;
        int dateDrop, bodyLeft, bodyGap;
        int optionIcon, iconTop, boxInset, tapInset, choiceExtra, choiceTextLeft, rightArrowInset, arrowTop;
        std::vector<uint32_t> fontHeights;
    };
    // Only the large class centres emoticons, drops the date by 8 and offers four font heights.
    // Only the medium class fits the conversation title.
    const Case cases[] = {
        {"small 176x220", {176, 220}, 20, 16, 2, false, false, 16, 0, 6, 8, 12, 6, 28, 32, 38, 15, 16, 6, {16, 18, 20}},
        {"small 239x800", {239, 800}, 20, 16, 2, false, false, 16, 0, 6, 8, 12, 6, 28, 32, 38, 15, 16, 6, {16, 18, 20}},
        {"medium 240x320", {240, 320}, 20, 16, 2, false, true, 22, 0, 6, 8, 12, 6, 28, 32, 38, 15, 16, 6, {16, 18, 20}},
        {"medium 320x240", {320, 240}, 20, 16, 2, false, true, 22, 0, 6, 8, 12, 6, 28, 32, 38, 15, 16, 6, {16, 18, 20}},
        {"medium 480x479", {480, 479}, 20, 16, 2, false, true, 22, 0, 6, 8, 12, 6, 28, 32, 38, 15, 16, 6, {16, 18, 20}},
        {"large 480x640", {480, 640}, 30, 32, 4, true, false, 44, 8, 12, 18, 23, 13, 36, 40, 56, 25, 25, 9,
         {22, 24, 26, 28}},
        {"large 640x480", {640, 480}, 30, 32, 4, true, false, 44, 8, 12, 18, 23, 13, 36, 40, 56, 25, 25, 9,
         {22, 24, 26, 28}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // ForScreen takes only the size, so the size alone fixes every metric checked below.
        const LayoutMetrics m = LayoutMetrics::ForScreen(c.screen);
        EXPECT_EQ(m.statusIconSize, c.statusIcon);
        EXPECT_EQ(m.emoticonSize, c.emoticon);
        EXPECT_EQ(m.emoticonGap, c.emoticonGap);
        EXPECT_EQ(m.emoticonCentred, c.emoticonCentred);
        EXPECT_EQ(m.conversationTitleFitted, c.titleFitted);
        EXPECT_EQ(m.contactChooserIconSize, c.chooserIcon);
        EXPECT_EQ(m.messageViewDateDrop, c.dateDrop);
        EXPECT_EQ(m.messageBodyLeft, c.bodyLeft);
        EXPECT_EQ(m.messageBodyGap, c.bodyGap);
        EXPECT_EQ(m.optionIconSize, c.optionIcon);
        EXPECT_EQ(m.optionIconTop, c.iconTop);
        EXPECT_EQ(m.optionBoxInset, c.boxInset);
        EXPECT_EQ(m.optionTapInset, c.tapInset);
        EXPECT_EQ(m.optionChoiceExtra, c.choiceExtra);
        EXPECT_EQ(m.optionChoiceTextLeft, c.choiceTextLeft);
        EXPECT_EQ(m.optionRightArrowInset, c.rightArrowInset);
        EXPECT_EQ(m.optionArrowTop, c.arrowTop);
        // The span is copied into a vector so that EXPECT_EQ compares both the order and the count
        // of the offered heights.
        const std::span<const uint32_t> heights = m.OfferedFontHeights();
        EXPECT_EQ(std::vector<uint32_t>(heights.begin(), heights.end()), c.fontHeights);

        // Each size is one the artwork is drawn at: the chooser's strip is cut at it.
        const QList<QPixmap> chooser = ContactChooserIcons(m);
        // The ASSERT ends the test before first() could be called on an empty list.
        ASSERT_FALSE(chooser.isEmpty());
        // The first icon's size shows the strip was cut at contactChooserIconSize. For example, on
        // 480x640 it is 44x44.
        EXPECT_EQ(chooser.first().size(), QSize(c.chooserIcon, c.chooserIcon));
    }
}

}  // namespace
