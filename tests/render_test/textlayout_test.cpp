// Line breaking, headers and shortened texts: these decide every item's height and
// what part of a message the user gets to read. Widths are measured with the same
// fonts, so the cases do not depend on the font's exact metrics.
#include "render/emoticons.h"
#include "render/messageitem.h"
#include "render/renderdevice.h"
#include "render/textfit.h"
#include "render/textlayout.h"
#include "renderfixture.h"

#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>

using namespace zv;

namespace {

struct TextLayoutTest : testing::Test {
    Settings settings;
    RenderContext context = zvtest::TestContext(settings, {240, 320}, true);
    RenderDevice device{context, context.messageFont};
    int W(const QString &text) { return device.Width(text); }
    int LineHeight() { return device.TextHeight() + 2; }
};

}  // namespace

TEST(FormatTime, TwelveHourForm)
{
    const struct { int hour, minute; const char *expected; } cases[] = {
        {0, 5, "12:05a"}, {0, 0, "12:00a"}, {9, 7, "9:07a"}, {11, 59, "11:59a"},
        {12, 0, "12:00p"}, {12, 30, "12:30p"}, {13, 7, "1:07p"}, {23, 45, "11:45p"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(FormatTime(c.hour, c.minute), QString::fromLatin1(c.expected));
    }
}

TEST_F(TextLayoutTest, SplitLineCases)
{
    const int x = 10;
    const struct { const char *name; const char *text; int right; const char *line; const char *rest; } cases[] = {
        {"cut at a carriage return even when more would fit", "ab  \r  cd", 1000, "ab", "cd"},
        {"cut at the last space that fits", "one two three", x + W("one two"), "one two", "three"},
        {"carriage return part too wide: space cut inside it", "one two three\rfour", x + W("one two"),
         "one two", "three\rfour"},
        {"word longer than the line is cut inside the word", "abcdefghij xy", x + W("abc"), "abc", "defghij xy"},
        {"no space: first candidate is two characters shorter", "abcdefgh", x + W("abcdefg"), "abcdef", "gh"},
        {"nothing fits: empty line, whole text left", "abc def", x - 1, "", "abc def"},
        {"codes are measured as their characters", "aaa :) bbb", x + W("aaa :)"), "aaa :)", "bbb"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const LineSplit split = SplitLine(device, QString::fromUtf8(c.text), x, c.right);
        EXPECT_EQ(split.line, QString::fromUtf8(c.line));
        EXPECT_EQ(split.rest, QString::fromUtf8(c.rest));
    }
}

TEST_F(TextLayoutTest, LayoutTextLineCounts)
{
    const QString longText = QStringLiteral("one two three four five six seven eight nine ten");
    const int narrow = 6 + W("one two three");
    const struct { const char *name; QString text; int x1, r1, rn, yMax, maxLines; int lines; } cases[] = {
        {"two short words split by a carriage return", QStringLiteral("Hi\rthere"), 6, 1000, 1000, -1, -1, 2},
        {"a text that fits is one line", QStringLiteral("Hi there"), 6, 1000, 1000, -1, -1, 1},
        {"empty text has no lines", QString(), 6, 1000, 1000, -1, -1, 0},
        {"white space only has no lines", QStringLiteral("  \r "), 6, 1000, 1000, -1, -1, 0},
        {"non-positive first right limit lays out nothing", longText, 6, 0, 1000, -1, -1, 0},
        {"non-positive next right limit lays out nothing", longText, 6, 1000, -5, -1, -1, 0},
        {"one line with a line limit of 1", longText, 6, narrow, narrow, -1, 1, 1},
        {"two lines with a line limit of 2", longText, 6, narrow, narrow, -1, 2, 2},
        {"unlimited wraps the whole text", longText, 6, narrow, narrow, -1, -1, 4},
        {"y limit stops after the line that reaches it", longText, 6, narrow, narrow, 1, -1, 1},
        {"header too wide: first line empty, text below", QStringLiteral("Hi there"), 500, 300, 1000, -1, -1, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int y = 0;
        LayoutText(device, c.text, c.x1, y, 6, c.r1, c.rn, c.yMax, false, c.maxLines, false);
        EXPECT_EQ(y, c.lines * LineHeight());
    }
}

TEST_F(TextLayoutTest, LayoutEndsWhenNotOneCharacterFitsAnyLine)
{
    // Every line is narrower than one character: the layout must still end, one
    // character per later line, rather than loop for ever.
    int y = 0;
    LayoutText(device, QStringLiteral("abc"), 6, y, 6, 7, 7, -1, false, -1, false);
    EXPECT_EQ(y, 4 * LineHeight());
}

TEST_F(TextLayoutTest, HeaderPlacesTextBehindPictureIconOrName)
{
    const int bold = RenderDevice(context, context.boldMessageFont).Width(QStringLiteral("[4/17 1:07p]:"));
    const struct {
        const char *name; int kind; int contactId; const char *display; uint32_t noDate; uint32_t fontHeight;
        bool unread; int expectedX; int expectedY;
    } cases[] = {
        {"sent: status icon then date header", 0, 7, "Anna", 0, 20, false, 6 + 21 + W("[4/17 1:07p]:") + 4, 3},
        {"outgoing: icon as for sent", 2, -1, "", 0, 20, false, 6 + 21 + W("[4/17 1:07p]:") + 4, 3},
        {"received from a contact with a picture, no date: time only, no name", 1, 7, "Anna", 1, 20, false,
         6 + 22 + W("[1:07p]:") + 4, 3},
        {"received from an unknown sender: blue icon, no name", 1, -1, "", 0, 20, false,
         6 + 22 + W("[4/17 1:07p]:") + 4, 3},
        {"received from a contact without a picture: name written", 1, 9, "Anna", 0, 20, false,
         6 + W("[4/17 1:07p] Anna:") + 4, 3},
        {"received, name, no date", 1, 9, "Anna", 1, 20, false, 6 + W("[1:07p] Anna:") + 4, 3},
        {"font height 16 moves the line down 4", 0, 7, "", 0, 16, false, 6 + 21 + W("[4/17 1:07p]:") + 4, 7},
        {"font height 18 moves the line down 2", 0, 7, "", 0, 18, false, 6 + 21 + W("[4/17 1:07p]:") + 4, 5},
        {"unread: measured in the bold font", 1, -1, "", 0, 20, true, 6 + 22 + bold + 4, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        settings.noDate = c.noDate;
        settings.fontHeight = c.fontHeight;
        TextMessage message = zvtest::MakeMessage(c.kind, QStringLiteral("text"), 13, 7, c.unread);
        RenderDevice measuring(context, context.messageFont);
        const HeaderPlace place = LayoutHeader(measuring, 0, message, c.contactId,
                                               QString::fromUtf8(c.display), false);
        EXPECT_EQ(place.x, c.expectedX);
        EXPECT_EQ(place.y, c.expectedY);
        EXPECT_EQ(measuring.Font(), context.messageFont);  // text after the header: messageFont
    }
    settings.fontHeight = 20;
    settings.noDate = 0;
    // The item top shifts the header; a large screen's bigger picture takes more room,
    // but no more than its line's height.
    RenderDevice measuring(context, context.messageFont);
    EXPECT_EQ(LayoutHeader(measuring, 100, zvtest::MakeMessage(0, {}), 7, {}, false).y, 103);
    settings.fontHeight = 26;
    RenderContext large = zvtest::TestContext(settings, {480, 640});
    RenderDevice largeDevice(large, large.messageFont);
    const int picture = LayoutHeader(largeDevice, 0, zvtest::MakeMessage(0, {}), 7, {}, false).x - 6 - 3 -
                        largeDevice.Width(QStringLiteral("[4/17 1:07p]:")) - 4;
    EXPECT_GT(picture, 18);
    EXPECT_LE(picture, largeDevice.TextHeight() + 1);
}

// The picture or kind icon before a header stays inside the first line at every screen
// class and font height: one taller than the line covered the start of the second line
// and was cut off at the bottom of a one-line item (a large screen with a 16-20 pixel
// font). It still grows with the text, up to the screen class's size.
TEST(HeaderPicture, StaysWithinTheFirstLine)
{
    const struct { QSize screen; uint32_t fontHeight; } cases[] = {
        {{176, 220}, 16}, {{176, 220}, 20}, {{240, 320}, 16}, {{240, 320}, 20}, {{320, 240}, 18},
        {{480, 640}, 16}, {{480, 640}, 20}, {{480, 640}, 26}, {{480, 640}, 28},
    };
    for (const auto &c : cases) {
        Settings settings;
        settings.fontHeight = c.fontHeight;
        settings.theme.border = 0;  // nothing but the header and the text is drawn
        RenderContext context = zvtest::TestContext(settings, c.screen);
        QPixmap red(40, 40);
        red.fill(Qt::red);
        context.contactPicture = [red](int contactId) { return contactId == 7 ? red : QPixmap(); };
        for (const int kind : {MESSAGE_RECEIVED, MESSAGE_SENT}) {
            SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height() << " font "
                                            << c.fontHeight << " kind " << kind);
            const TextMessage message = zvtest::MakeMessage(kind, QStringLiteral("Hi"));
            const MessageItemOwner owner{7, QStringLiteral("Anna")};
            const int width = c.screen.width() - 16;
            RenderDevice measuring(context, context.messageFont);
            const int lineHeight = measuring.TextHeight() + 2;
            const HeaderPlace header = LayoutHeader(measuring, 0, message, 7, owner.name, false);
            const int height = MeasureMessageItem(measuring, message, owner, width);
            QImage image(width, height + 60, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                DrawMessageItem(painter, context, message, owner, 0, width, false);
            }
            // Rows holding the picture's pixels: its first ten columns, left of the header text.
            int top = -1;
            int bottom = -1;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 6; x < 16; ++x) {
                    if (image.pixel(x, y) != QColor(Qt::white).rgb()) {
                        top = top < 0 ? y : top;
                        bottom = y;
                        break;
                    }
                }
            }
            ASSERT_GE(top, 0);
            EXPECT_LT(bottom, header.y + lineHeight) << "reaches into the second line";
            EXPECT_LT(bottom, height) << "cut off at the item's end";
            EXPECT_GE(bottom - top + 1, std::min(context.metrics.headerPictureSize, lineHeight) * 3 / 4);
        }
    }
}

// An emoticon code is drawn as a picture that may be wider than its characters: a line
// ending in one is broken by the picture's width, or the picture sticks out past the
// bubble. With emoticons off the code is text and measured as such.
TEST(LayoutWithPictures, ACodeCountsWithThePicturesWidth)
{
    for (const QSize screen : {QSize(176, 220), QSize(240, 320), QSize(320, 240), QSize(480, 640)}) {
        SCOPED_TRACE(testing::Message() << screen.width() << "x" << screen.height());
        Settings settings;
        const RenderContext context = zvtest::TestContext(settings, screen);
        RenderDevice device(context, context.messageFont);
        const QString text = QStringLiteral("Hope you :)");
        const int lineHeight = device.TextHeight() + 2;
        const auto lines = [&](int right, bool pictures) {
            int y = 0;
            LayoutText(device, text, 6, y, 6, right, right, -1, false, -1, pictures);
            return y / lineHeight;
        };
        const int withPicture = 6 + device.Width(QStringLiteral("Hope you ")) + EmoticonAdvance(device);
        ASSERT_GT(withPicture, 6 + device.Width(text));
        settings.emoticons = 1;
        EXPECT_EQ(lines(withPicture, true), 1);
        EXPECT_EQ(lines(withPicture - 1, true), 2);
        settings.emoticons = 0;
        EXPECT_EQ(lines(6 + device.Width(text), true), 1);
        settings.emoticons = 1;
        EXPECT_EQ(lines(6 + device.Width(text), false), 1) << "plain text lines measure characters";
    }
}

TEST_F(TextLayoutTest, FitTextWithEllipsis)
{
    const QString text = QStringLiteral("Conversation with a long name");
    RenderDevice list(context, context.listFont);
    const int full = list.Width(text);
    EXPECT_EQ(FitTextWithEllipsis(device, text, -1, false, false), QString());
    EXPECT_EQ(FitTextWithEllipsis(device, text, full, false, false), text);
    EXPECT_EQ(device.Font(), context.messageFont);  // the caller's font is given back

    // One pixel too narrow: as many characters go as "..." needs, not just one.
    const QString fitted = FitTextWithEllipsis(device, text, full - 1, false, false);
    ASSERT_TRUE(fitted.endsWith(QStringLiteral("...")));
    const QString kept = fitted.chopped(3);
    EXPECT_LE(list.Width(fitted), full - 1);
    EXPECT_GT(list.Width(text.left(kept.size() + 1) + QStringLiteral("...")), full - 1);
    EXPECT_LT(kept.size(), text.size() - 1);

    // Bold measures in the title font; keepFont in the device's own.
    const QString bold = FitTextWithEllipsis(device, text, full, true, false);
    EXPECT_NE(bold, text);
    EXPECT_EQ(FitTextWithEllipsis(device, text, W(text), false, true), text);
    EXPECT_EQ(FitTextWithEllipsis(device, text, 1, false, true), QString());

    // Over 255 characters: the cut text, without "...", when it fits.
    const QString huge = QString(300, QLatin1Char('x'));
    EXPECT_EQ(FitTextWithEllipsis(device, huge, W(huge.left(255)), false, true), huge.left(255));
}

TEST_F(TextLayoutTest, FitColumnTextNeedsRoomForTheMargin)
{
    const QString text = QStringLiteral("12 messages");
    EXPECT_EQ(FitColumnText(device, text, W(text) + 13, 12), text);
    const QString cut = FitColumnText(device, text, W(text) + 12, 12);  // not strictly less: cut
    EXPECT_TRUE(cut.endsWith(QStringLiteral("...")));
    EXPECT_LT(W(cut) + 12, W(text) + 12);
    EXPECT_EQ(FitColumnText(device, QString(), 0, 12), QString());
    EXPECT_EQ(FitColumnText(device, text, 5, 12), QStringLiteral("..."));
}

TEST_F(TextLayoutTest, MeasuredWidthIsTheDrawnWidth)
{
    // Line breaking adds up character advances; that is only right if the drawn text
    // is exactly as wide, in every program font.
    const QString texts[] = {QStringLiteral("Running 10 minutes late :( traffic on the bridge"),
                             QStringLiteral("AVAWAy To Tokyo fi fl ffi"), QStringLiteral("[4/17 1:07p] Anna:"),
                             QStringLiteral("www.example.com/reports?id=7 \u00e9\u00e8 \u4f60\u597d \U0001F600")};
    for (const QFont &font : {context.titleFont, context.listFont, context.messageFont, context.boldMessageFont}) {
        RenderDevice measuring(context, font);
        for (const QString &text : texts) {
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(measuring.Width(text), QFontMetrics(font).horizontalAdvance(text));
        }
    }
}
