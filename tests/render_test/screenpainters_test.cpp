// The painters place what they draw by the layout metrics of the screen: the band
// kept for the reply box, the new message's header, the contact picture of a
// conversation row and the icon advances. The shell lays its windows out with the same
// metrics, so a painter that computed its own size would draw across a window.
#include "contacts/contacttable.h"
#include "model/conversation.h"
#include "platform/core/screenclass.h"
#include "render/colorshade.h"
#include "render/conversationrows.h"
#include "render/layoutmetrics.h"
#include "render/renderdevice.h"
#include "render/rowicons.h"
#include "render/screenpainters.h"
#include "renderfixture.h"

#include <QPainter>
#include <algorithm>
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

// A sent message the network reported delivered shows when, on a line of its own
// under its sent time: the engraved line moves below it, so neither is drawn over the
// other; without a delivery time the header stays as it was.
TEST(ScreenPainters, MessageViewShowsWhenASentMessageWasDelivered)
{
    const Settings settings = zvtest::ThemedSettings(0);
    SystemTime delivered;
    delivered.year = 2026;
    delivered.month = 3;
    delivered.day = 14;
    delivered.hour = 21;
    delivered.minute = 6;
    for (const auto &c : kScreens) {
        SCOPED_TRACE(c.name);
        const RenderContext context = zvtest::TestContext(settings, c.screen, true);
        Conversation conversation;
        conversation.name = QStringLiteral("Ann");
        conversation.messages.Append(zvtest::MakeMessage(MESSAGE_SENT, QStringLiteral("hi")));
        const int width = c.screen.width();
        const auto paint = [&](const SystemTime &time) {
            QImage image = Blank(width, 200);
            QPainter painter(&image);
            PaintMessageView(painter, context, image.rect(), &conversation, 0, time);
            return image;
        };
        const auto separator = [&](const QImage &image) {
            for (int y = 0; y < image.height(); ++y) {
                if (PixelRef(image, width - 2, y) == 0x8C8C8Cu)
                    return y;
            }
            return -1;
        };
        const int picture = context.metrics.pictureSize;
        const int lineHeight = RenderDevice(context, context.listFont).TextHeight();
        const int extra = LargeScreen(c.screen) ? 8 : 0;
        const int lineTop = 3 + RenderDevice(context, context.titleFont).TextHeight() + extra + lineHeight;
        const QImage plain = paint({});
        const QImage withTime = paint(delivered);
        EXPECT_EQ(separator(plain), std::max(lineTop + 2, 3 + picture + 2));
        EXPECT_EQ(separator(withTime), std::max(lineTop + lineHeight + 2, 3 + picture + 2));
        bool drawn = false;
        for (int y = lineTop; y < lineTop + lineHeight && !drawn; ++y) {
            for (int x = picture + 13; x < width - 4 && !drawn; ++x)
                drawn = plain.pixel(x, y) != withTime.pixel(x, y);
        }
        EXPECT_TRUE(drawn);
    }
}
