// The painters place what they draw by the layout metrics of the screen: the band
// kept for the reply box, the new message's header, the contact picture of a
// conversation row and the icon advances. The shell lays its windows out with the same
// metrics, so a painter that computed its own size would draw across a window.
#include "contacts/contacttable.h"
#include "model/conversation.h"
#include "render/colorshade.h"
#include "render/conversationrows.h"
#include "render/layoutmetrics.h"
#include "render/renderdevice.h"
#include "render/rowicons.h"
#include "render/screenpainters.h"
#include "renderfixture.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace zv;
using zvtest::PixelRef;

namespace {

constexpr ColorRef kUntouched = 0x123456;
constexpr ColorRef kPictureBlue = 0xC09030;  // the test picture's background, 0x3090C0 as a colour reference

const struct {
    const char *name;
    QSize screen;
} kScreens[] = {
    {"small 176x220", {176, 220}},
    {"medium 240x320", {240, 320}},
    {"landscape 320x240", {320, 240}},
    {"large 480x640", {480, 640}},
};

QImage Blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(ToQColor(kUntouched));
    return image;
}

}  // namespace

TEST(ScreenPainters, FollowTheLayoutMetrics)
{
    const Settings settings = zvtest::ThemedSettings(0);
    for (const auto &c : kScreens) {
        SCOPED_TRACE(c.name);
        const RenderContext context = zvtest::TestContext(settings, c.screen, true);
        const LayoutMetrics &m = context.metrics;
        EXPECT_EQ(m, LayoutMetrics::ForScreen(c.screen));
        Conversation conversation = zvtest::SampleConversation();
        const int width = c.screen.width();
        const int height = c.screen.height() - m.titleStripHeight - m.softKeyBarHeight;

        // The conversation screen: the engraved line sits just below the message list,
        // replyAreaHeight above the bottom; white above it.
        QImage screen = Blank(width, height);
        {
            QPainter painter(&screen);
            PaintConversationScreen(painter, context, screen.rect(), &conversation);
        }
        const int line = height - m.replyAreaHeight + 1;
        EXPECT_EQ(PixelRef(screen, width / 2, line), 0x8C8C8Cu);
        EXPECT_EQ(PixelRef(screen, width / 2, line - 3), 0xFFFFFFu);

        // The new message's header band is newMessageHeaderHeight high, the box's white below.
        QImage header = Blank(width, height);
        {
            QPainter painter(&header);
            PaintNewMessageHeader(painter, context, header.rect(), ContactTable(), -1, 0, QString());
        }
        EXPECT_EQ(PixelRef(header, width - 2, m.newMessageHeaderHeight - 5), settings.theme.backColor);
        EXPECT_EQ(PixelRef(header, width - 2, m.newMessageHeaderHeight + 3), 0xFFFFFFu);

        // A conversation row: the contact picture is pictureSize square at (6, 3).
        QImage row = Blank(width, m.conversationRowHeight);
        {
            QPainter painter(&row);
            ConversationRowRequest request;
            request.rect = row.rect();
            request.itemParam = conversation.contactId;
            request.conversation = &conversation;
            DrawConversationRow(painter, context, request);
        }
        EXPECT_EQ(PixelRef(row, 6 + 2, 3 + 2), kPictureBlue);
        EXPECT_EQ(PixelRef(row, 6 + m.pictureSize - 3, 3 + 2), kPictureBlue);
        EXPECT_NE(PixelRef(row, 6 + m.pictureSize + 2, 3 + 2), kPictureBlue);

        // The icons advance the text by their metrics.
        RenderDevice device(context, context.titleFont);
        EXPECT_EQ(DrawStatusIcon(device, 0, 0, 0), m.statusIconAdvance);
        EXPECT_EQ(DrawNumberTypeIcon(device, 0, 0, 0), m.numberTypeIconSize + 4);
    }
}
