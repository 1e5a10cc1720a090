// Emoticon codes, link words and the spacing of a drawn line: what a message looks
// like once codes become pictures and addresses become links.
#include "render/emoticons.h"
#include "contacts/links.h"
#include "render/renderdevice.h"
#include "render/textlayout.h"
#include "renderfixture.h"

#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>
#include <variant>

using namespace zv;

TEST(Emoticons, CodeTableAndCaseRules)
{
    const struct { const char *word; int picture; } cases[] = {
        {":)", 0}, {":-)", 0}, {":D", 1}, {":-D", 1}, {":d", -1}, {":-d", -1}, {":o", 2}, {":O", 2},
        {":-o", 2}, {":p", 3}, {":P", 3}, {":-p", 3}, {":s", 4}, {":S", 4}, {":-s", 4}, {":-S", 4},
        {":(", 5}, {":-(", 5}, {":'(", 6}, {":|", 7}, {":-|", 7}, {":@", 8}, {":-@", 8}, {"+o(", 9},
        {"+O(", 9}, {":$", 10}, {":-$", 10}, {"lol", 11}, {"LOL", 11}, {"Lol", 11}, {":lol:", 11},
        {"(y)", 12}, {"(Y)", 12}, {"(n)", 13}, {"(N)", 13}, {";)", 14}, {";-)", 14},
        {":),", -1}, {"", -1}, {"lol!", -1}, {":-))", -1}, {"hello", -1}, {" :)", -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        const auto index = EmoticonIndex(QString::fromUtf8(c.word));
        EXPECT_EQ(index.value_or(-1), c.picture);
    }
    // Every code the picker offers is recognised.
    const QStringList picker = EmoticonPickerCodes();
    ASSERT_EQ(picker.size(), 15);
    for (const QString &code : picker) {
        SCOPED_TRACE(code.toStdString());
        EXPECT_TRUE(EmoticonIndex(code).has_value());
    }
}

TEST(Links, WordClassification)
{
    const struct { const char *word; LinkKind kind; } cases[] = {
        {"555-1234", LINK_PHONE},
        {"555123", LINK_NONE},
        {"55-555-1234", LINK_PHONE},
        {"5551234", LINK_PHONE},
        {"(555)1234", LINK_PHONE},
        {"12-34-5678", LINK_NONE},        // no run of three before the run of four
        {"555-12-3456", LINK_PHONE},      // anything may stand between the runs
        {"555-12-345", LINK_NONE},        // the first run of three is not followed by a run of four
        {"12345-678", LINK_NONE},         // the run of four must come after the first run of three
        {"+15551234567", LINK_PHONE},
        {"www5551234.com", LINK_PHONE},   // phone first, even with "www"
        {"anna@example.com", LINK_EMAIL},
        {"anna@.com", LINK_NONE},         // dot right after the "@"
        {"anna@example.", LINK_NONE},     // ends with a dot
        {"an.na@example", LINK_NONE},     // last dot before the "@"
        {"anna+x@example.com", LINK_NONE},// "+" is no e-mail (nor web) character
        {"a.b@c.d", LINK_EMAIL},
        {"www.ab.com", LINK_WEB},
        {"www.a.com", LINK_NONE},         // one-letter label between dots
        {"e.g.", LINK_NONE},
        {"example.com/page?id=7&x=1", LINK_WEB},
        {"example.com/#top", LINK_NONE},  // "#" is no web character
        {"HTTP://EXAMPLE.COM", LINK_NONE},// known parts only in lower case
        {"example.org", LINK_WEB},
        {"hello.world", LINK_NONE},       // no known part
        {"ab..com", LINK_NONE},
        {"abc.d", LINK_NONE},             // first dot one of the last two characters
        {"hello", LINK_NONE},
        {"", LINK_NONE},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.word);
        const QString word = QString::fromUtf8(c.word);
        EXPECT_EQ(ClassifyWord(word), c.kind);
    }
    // An e-mail address containing ".com" stays an e-mail address.
    EXPECT_TRUE(IsWebAddress(QStringLiteral("www.example.com")));
    EXPECT_TRUE(IsEmailAddress(QStringLiteral("anna@example.com")));
    EXPECT_EQ(ClassifyWord(QStringLiteral("anna@example.com")), LINK_EMAIL);
}

namespace {

struct Text { QString s; };
struct Picture { int index; };
struct Link { QString s; };
using Piece = std::variant<Text, Picture, Link>;

struct PictureLineTest : testing::Test {
    Settings settings;
    RenderContext context = zvtest::TestContext(settings, {240, 320});

    QImage Canvas() const
    {
        QImage image(420, 30, QImage::Format_RGB32);
        image.fill(Qt::white);
        return image;
    }
    QImage Drawn(const QString &line, bool emoticons)
    {
        QImage image = Canvas();
        QPainter painter(&image);
        painter.setFont(context.messageFont);
        RenderDevice device(context, painter);
        device.SetTextColor(0x000000);
        DrawPictureLine(device, 5, 4, line, emoticons);
        EXPECT_EQ(device.Font(), context.messageFont);
        EXPECT_EQ(device.TextColor(), 0x000000u);
        return image;
    }
    // The line as it should look, piece by piece from x = 5.
    QImage Expected(const std::vector<Piece> &pieces)
    {
        QImage image = Canvas();
        QPainter painter(&image);
        painter.setFont(context.messageFont);
        RenderDevice device(context, painter);
        device.SetTextColor(0x000000);
        int x = 5;
        for (const Piece &piece : pieces) {
            if (const auto *t = std::get_if<Text>(&piece)) {
                device.DrawText(x, 4, t->s);
                x += device.Width(t->s);
            } else if (const auto *p = std::get_if<Picture>(&piece)) {
                painter.drawPixmap(x, 4, context.emoticonList.at(p->index));
                x += 18;
            } else if (const auto *l = std::get_if<Link>(&piece)) {
                device.SelectFont(UnderlineFont(device));
                device.SetTextColor(linkColor);
                device.DrawText(x, 4, l->s);
                device.SelectFont(context.messageFont);
                device.SetTextColor(0x000000);
                x += device.Width(l->s);
            }
        }
        return image;
    }
};

}  // namespace

TEST_F(PictureLineTest, SpacingAroundPicturesAndLinks)
{
    ASSERT_EQ(context.emoticonList.size(), 16);
    const QString sp = QStringLiteral(" ");
    const struct { const char *name; const char *line; bool emoticons; std::vector<Piece> pieces; } cases[] = {
        {"word, code, word: the space after the picture is kept", "Hi :) there", true,
         {Text{"Hi "}, Picture{0}, Text{sp}, Text{"there"}}},
        {"a code starting the line is followed directly by the word", ":) there", true,
         {Picture{0}, Text{"there"}}},
        {"two codes in a row have no space between them", ":) :( x", true,
         {Picture{0}, Picture{5}, Text{"x"}}},
        {"a code ending the line", "Hi :)", true, {Text{"Hi "}, Picture{0}}},
        {"lol alone with emoticons on is the sign", "lol", true, {Picture{11}}},
        {"lol alone with emoticons off stays text", "lol", false, {Text{"lol"}}},
        {":d is text, :D the grin", ":d :D", true, {Text{":d "}, Picture{1}}},
        {"a code with a comma is text", "ok :), fine", true, {Text{"ok :), "}, Text{"fine"}}},
        {"double spaces are kept as typed", "a  b", true, {Text{"a  "}, Text{"b"}}},
        {"with emoticons off links are still underlined and blue", "see www.ab.com now", false,
         {Text{"see "}, Link{"www.ab.com"}, Text{sp}, Text{"now"}}},
        {"a link is always followed by a space", "www.ab.com :)", true, {Link{"www.ab.com"}, Text{sp}, Picture{0}}},
        {"a link at the end", "call 555-1234", true, {Text{"call "}, Link{"555-1234"}}},
        {"a trailing space is drawn", "x ", true, {Text{"x "}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Drawn(QString::fromUtf8(c.line), c.emoticons) == Expected(c.pieces));
    }
}

TEST_F(PictureLineTest, TextLineUsesTheEmoticonSettingButPickerForcesPictures)
{
    QImage image = Canvas();
    {
        settings.emoticons = 0;
        QPainter painter(&image);
        painter.setFont(context.messageFont);
        RenderDevice device(context, painter);
        DrawTextLine(device, 5, 4, QStringLiteral("lol"), true);
    }
    EXPECT_TRUE(image == Expected({Text{"lol"}}));
    settings.emoticons = 1;
    EXPECT_TRUE(Drawn(QStringLiteral("lol"), true) == Expected({Picture{11}}));
}

// A picture sits inside its line and leaves a gap before what follows, at every screen
// class and font height; a large screen draws the 32-pixel artwork as big as its line
// allows rather than a 16-pixel face beside 26-pixel text.
TEST_F(PictureLineTest, PicturesFitTheirLineAndScaleWithTheScreen)
{
    const struct { QSize screen; uint32_t fontHeight; } cases[] = {
        {{176, 220}, 16}, {{176, 220}, 20}, {{240, 320}, 20}, {{320, 240}, 18},
        {{480, 640}, 16}, {{480, 640}, 20}, {{480, 640}, 26}, {{480, 640}, 28},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height() << " font " << c.fontHeight);
        Settings sized;
        sized.fontHeight = c.fontHeight;
        const RenderContext at = zvtest::TestContext(sized, c.screen);
        ASSERT_EQ(at.emoticonList.size(), 16);
        QImage image(120, 60, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(at.messageFont);
        RenderDevice device(at, painter);
        const int advance = DrawEmoticon(device, 10, 10, 0);
        painter.end();
        QRect drawn;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != QColor(Qt::white).rgb())
                    drawn |= QRect(x, y, 1, 1);
        ASSERT_FALSE(drawn.isEmpty());
        const int lineHeight = device.TextHeight() + 2;
        EXPECT_GE(drawn.top(), 9);
        EXPECT_LT(drawn.bottom(), 10 + lineHeight);
        EXPECT_LT(drawn.right(), 10 + advance - 1) << "no gap before the next piece";
        EXPECT_EQ(advance, EmoticonAdvance(device));
        if (c.screen.width() >= 480)
            EXPECT_GE(drawn.height(), std::min(32, lineHeight) - 3) << "as large as the line allows";
        else
            EXPECT_LE(drawn.height(), 16);
    }
    RenderContext missing = context;
    missing.emoticonList.clear();
    QImage image(40, 40, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(missing.messageFont);
    RenderDevice small(missing, painter);
    EXPECT_EQ(DrawEmoticon(small, 0, 0, 3), 18);  // no pictures: advance still applies
}
