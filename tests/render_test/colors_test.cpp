// Colour arithmetic: every theme shade and every readable-text decision rests on it.
#include "render/colorshade.h"
#include "render/layoutmetrics.h"

#include <gtest/gtest.h>

using namespace zv;

TEST(ColorShade, DarkerAndLighterClampEachChannel)
{
    const struct { const char *name; ColorRef color; int amount; bool darker; ColorRef expected; } cases[] = {
        {"black stays black", 0x000000, 30, true, 0x000000},
        {"white stays white", 0xFFFFFF, 50, false, 0xFFFFFF},
        {"green selection darker by 30", 0xC0FFC0, 30, true, 0xA2E1A2},
        {"channels clamp separately", 0x10FF40, 32, true, 0x00DF20},
        {"lighter clamps at 255 per channel", 0x80F0FF, 20, false, 0x94FFFF},
        {"red stays in the low byte", 0x0000FF, 15, true, 0x0000F0},
        {"zero amount is identity", 0x123456, 0, true, 0x123456},
        {"top byte is dropped", 0xFF101010, 0, false, 0x101010},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.darker ? ShadeDarker(c.color, c.amount) : ShadeLighter(c.color, c.amount), c.expected);
    }
}

TEST(ColorShade, LightAndDarkThresholds)
{
    const struct { const char *name; ColorRef color; bool light; bool dark; } cases[] = {
        {"all 191 is light", 0xBFBFBF, true, false},
        {"one channel at 190 is not light", 0xBEFFFF, false, false},
        {"all 127 is dark", 0x7F7F7F, false, true},
        {"red at 128 is not dark", 0x7F7F80, false, false},
        {"blue at 128 is not dark", 0x807F7F, false, false},
        {"white", 0xFFFFFF, true, false},
        {"black", 0x000000, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsLightColor(c.color), c.light);
        EXPECT_EQ(IsDarkColor(c.color), c.dark);
    }
}

TEST(RowHeights, FollowScreenClassAndOrientation)
{
    const struct { const char *name; QSize screen; int conversations; int messagesTwoLine; int messagesOneLine; int dialog; } cases[] = {
        {"small 176x220", {176, 220}, 45, 45, 27, 20},
        {"medium portrait 240x320", {240, 320}, 44, 44, 27, 26},
        {"medium landscape 320x240", {320, 240}, 46, 46, 27, 26},
        {"medium square 240x240", {240, 240}, 44, 44, 27, 26},
        {"large 480x640", {480, 640}, 76, 80, 27, 46},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const LayoutMetrics metrics = LayoutMetrics::ForScreen(c.screen);
        EXPECT_EQ(metrics.ListRowHeight(3000, 2), c.conversations);
        EXPECT_EQ(metrics.ListRowHeight(3001, 0), c.messagesTwoLine);
        EXPECT_EQ(metrics.ListRowHeight(3001, 1), c.messagesOneLine);
        EXPECT_EQ(metrics.ListRowHeight(3003, 2), c.dialog);
        EXPECT_EQ(metrics.ListRowHeight(1013, 2), c.dialog);
    }
}
