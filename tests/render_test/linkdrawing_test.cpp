// Links in message text wherever it is shown with pictures: the single message, the
// chat items and the message rows in list form all draw a link in the link colour.
#include "model/conversation.h"
#include "render/conversationrows.h"
#include "render/emoticons.h"
#include "render/messageitem.h"
#include "render/screenpainters.h"
#include "renderfixture.h"

#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

using namespace zv;

namespace {

// Pixels of exactly the link colour: the underline is a solid line in it, so a drawn
// link always leaves some, and nothing else on these screens uses that colour.
int LinkPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (zvtest::PixelRef(image, x, y) == linkColor)
                ++count;
        }
    }
    return count;
}

// Each of the three places message text is drawn shows a phone number, an e-mail
// address and a web address as links, in every theme and with emoticons on or off; a
// message without links leaves no link colour at all. A drawer that stopped passing
// its text through the link drawer would show links as plain text.
TEST(LinkDrawing, EveryMessageDrawerUnderlinesLinks)
{
    using Drawer = std::function<void(QPainter &, const RenderContext &, const Conversation &)>;
    const struct {
        const char *name;
        Drawer draw;
    } drawers[] = {
        {"single message",
         [](QPainter &p, const RenderContext &c, const Conversation &conversation) {
             PaintMessageView(p, c, QRect(0, 0, 240, 260), &conversation, 0);
         }},
        {"chat item",
         [](QPainter &p, const RenderContext &c, const Conversation &conversation) {
             DrawMessageItem(p, c, conversation.messages.At(0), MessageItemOwner{-1, conversation.name}, 0, 240, false);
         }},
        {"message row in list form",
         [](QPainter &p, const RenderContext &c, const Conversation &conversation) {
             MessageRowRequest row;
             row.rect = QRect(0, 0, 240, 46);
             row.conversation = &conversation;
             DrawMessageRow(p, c, row);
         }},
    };
    const struct {
        const char *text;
        bool links;
    } texts[] = {{"Call 555-1234", true}, {"mail me@ex.com", true}, {"see www.ab.com", true},
                 {"nothing to see here :)", false}};
    for (int theme : {0, 6}) {
        for (uint32_t emoticons : {0u, 1u}) {
            Settings settings = zvtest::ThemedSettings(theme);
            settings.emoticons = emoticons;
            const RenderContext context = zvtest::TestContext(settings, QSize(240, 320));
            for (const auto &drawer : drawers) {
                for (const auto &text : texts) {
                    SCOPED_TRACE(std::string(drawer.name) + ": " + text.text + " theme " + std::to_string(theme) +
                                 " emoticons " + std::to_string(emoticons));
                    Conversation conversation;
                    conversation.name = QStringLiteral("Ann");
                    conversation.messages.Append(zvtest::MakeMessage(MESSAGE_RECEIVED, QString::fromUtf8(text.text)));
                    QImage image(240, 260, QImage::Format_RGB32);
                    image.fill(Qt::white);
                    QPainter painter(&image);
                    painter.setFont(context.messageFont);
                    drawer.draw(painter, context, conversation);
                    painter.end();
                    EXPECT_EQ(LinkPixels(image) > 0, text.links);
                }
            }
        }
    }
}

}  // namespace
