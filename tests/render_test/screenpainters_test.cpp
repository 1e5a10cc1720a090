// The painters place what they draw by the layout metrics of the screen: the band
// kept for the reply box, the new message's header, the contact picture of a
// conversation row and the icon advances. The shell lays its windows out with the same
// metrics, so a painter that computed its own size would draw across a window.
#include "contacts/contacttable.h"
#include "model/conversation.h"
#include "platform/core/screenclass.h"
#include "render/colorshade.h"
#include "render/conversationrows.h"
#include "layout/layoutmetrics.h"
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

// The single message's first header line must say who the other party is: the name, or
// the number for a typed number or a sender the store gave no name, whole wherever it
// fits with its number-type icon, and cut with "..." only where it does not (a cut with
// room to spare, or a text running off the screen's edge, hides the very thing the
// line is for).
TEST(ScreenPainters, MessageViewLabelShowsThePartyWholeWhereItFits)
{
    const struct {
        const char *name;
        QString party, number;
        int numberIndex;
        int32_t kind;
        QString whole;
        bool fits[4];  // whole on 176x220, 240x320, 320x240, 480x640
    } cases[] = {
        {"typed number, sent", "", "+15550123", -1, MESSAGE_SENT, "To: +15550123", {true, true, true, true}},
        {"unknown sender named by the number", "+15559876543", "+15559876543", -1, MESSAGE_RECEIVED,
         "From: +15559876543", {false, true, true, true}},
        {"blank name, outgoing", "  ", "+15550199", -1, MESSAGE_OUTGOING, "Going To: +15550199",
         {false, true, true, true}},
        {"contact with an icon, outgoing", "Ben Ok", "+15550111", 1, MESSAGE_OUTGOING, "Going To: Ben Ok",
         {false, true, true, true}},
        {"long contact name", "Maximiliana Featherstonehaugh-Worthington", "+15550112", 0, MESSAGE_RECEIVED,
         "From: Maximiliana Featherstonehaugh-Worthington", {false, false, false, false}},
    };
    const Settings settings = zvtest::ThemedSettings(0);
    for (size_t s = 0; s < std::size(kScreens); ++s) {
        const RenderContext context = zvtest::TestContext(settings, kScreens[s].screen);
        const QRect client(0, 0, kScreens[s].screen.width(), 200);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(kScreens[s].name) + ": " + c.name);
            Conversation conversation;
            conversation.name = c.party;
            conversation.number = c.number;
            conversation.numberIndex = c.numberIndex;
            RenderDevice device(context, context.listFont);
            const MessageViewLabel label = LayoutMessageViewLabel(device, client, conversation, c.kind);
            EXPECT_EQ(device.Font(), context.listFont);
            device.SelectFont(context.titleFont);
            const int icon = c.numberIndex == -1 ? 0 : NumberTypeIconAdvance(context, c.numberIndex);
            const int room = client.width() - 4 - label.x - icon;
            EXPECT_EQ(label.x, context.metrics.pictureSize + 16 + context.metrics.statusIconAdvance);
            EXPECT_LE(device.Width(label.text), room);
            if (c.fits[s]) {
                EXPECT_EQ(label.text, c.whole);
                continue;
            }
            // Cut only because the whole text does not fit, and as little as "..." needs.
            EXPECT_GT(device.Width(c.whole), room);
            ASSERT_TRUE(label.text.endsWith(QStringLiteral("...")));
            const QString kept = label.text.chopped(3);
            EXPECT_TRUE(c.whole.startsWith(kept));
            EXPECT_GT(device.Width(c.whole.left(kept.size() + 1) + QStringLiteral("...")), room);
        }
    }
}

// A text the messaging system could not send says why under its date, pushing the
// line under the header and the text down; a reason too long for one line takes a
// second, and one too long for two ends in "..." instead of running off the screen.
TEST(ScreenPainters, NotSentReasonJoinsTheSingleMessageHeader)
{
    const Settings settings = zvtest::ThemedSettings(0);
    const QString reason = QStringLiteral("refused by the test network");
    for (const auto &screen : kScreens) {
        SCOPED_TRACE(screen.name);
        const RenderContext context = zvtest::TestContext(settings, screen.screen);
        const int width = screen.screen.width();
        Conversation conversation;
        conversation.number = QStringLiteral("+15550123");
        conversation.messages.Append(zvtest::MakeMessage(MESSAGE_OUTGOING, QStringLiteral("see you at eight")));
        // The engraved line's row, found down the left edge.
        auto separatorRow = [&](const QString &notSent) {
            QImage image = Blank(width, 200);
            {
                QPainter painter(&image);
                PaintMessageView(painter, context, image.rect(), &conversation, 0, notSent);
            }
            for (int y = 0; y < image.height(); ++y) {
                if (PixelRef(image, 1, y) == 0x8C8C8Cu)
                    return y;
            }
            return -1;
        };
        RenderDevice device(context, context.titleFont);
        const int lineWidth = width - 4 - (context.metrics.pictureSize + 13);
        const int lines = int(NotSentLines(device, reason, lineWidth).size());
        EXPECT_EQ(device.Font(), context.titleFont);
        const int without = separatorRow(QString());
        const int with = separatorRow(reason);
        ASSERT_GT(without, 0);
        device.SelectFont(context.listFont);
        // Lower by at most its lines: the header may have had room beside the picture.
        EXPECT_GT(with, without);
        EXPECT_LE(with, without + lines * device.TextHeight());
    }

    const RenderContext context = zvtest::TestContext(settings, QSize(240, 320));
    RenderDevice device(context, context.listFont);
    const struct {
        const char *name;
        QString reason;
        int width;
        QStringList lines;
    } cases[] = {
        {"no reason", "", 500, {}},
        {"fits", "refused by the test network", 500, {"Not sent: refused by the test network"}},
        {"two lines", "refused by the test network", 120, {"Not sent: refused by", "the test network"}},
        {"line breaks are blanks", "no\nsignal", 500, {"Not sent: no signal"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NotSentLines(device, c.reason, c.width), c.lines);
    }
    // Too long for two lines: the second ends in "...", and neither runs past the width.
    const QStringList cut = NotSentLines(device, QString(40, QLatin1Char('x')) + QStringLiteral(" ") +
                                                     QString(40, QLatin1Char('y')), 120);
    ASSERT_EQ(cut.size(), 2);
    EXPECT_TRUE(cut[1].endsWith(QStringLiteral("...")));
    for (const QString &line : cut)
        EXPECT_LE(device.Width(line), 120);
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
            PaintMessageView(painter, context, image.rect(), &conversation, 0, QString(), time);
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
