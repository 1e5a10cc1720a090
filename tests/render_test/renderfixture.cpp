/*
 * Builds the inputs the render tests share: Settings coloured from a fixed table of nine themes,
 * and a RenderContext for those settings with the contact icons loaded and shared. It also
 * provides messages that all carry one fixed date, a sample conversation of nine messages, and a
 * reader that turns an image pixel back into a colour reference. Tests chain these pieces as
 * ThemedSettings, then TestContext, then painting, then PixelRef on the result.
 */
#include "renderfixture.h"

#include "contacts/contacticons.h"

#include <QPainter>

namespace zvtest {

zv::Settings ThemedSettings(int theme)
{
    struct Colors { uint32_t text, altText, back, altBack; };
    // The table is indexed by theme directly, so theme must be 0 to 8. Only the four text and
    // background colours are set, and the rest of the theme keeps its defaults.
    static constexpr Colors kThemes[] = {
        {0x400000, 0x800000, 0xFFE0E0, 0xFFFFFF}, {0x408000, 0x404000, 0xE0FFE0, 0xFFFFFF},
        {0x000000, 0x404040, 0xE0E0E0, 0xFFFFFF}, {0x400080, 0x400040, 0xFFC0FF, 0xFFFFFF},
        {0x204050, 0x306070, 0xDCF0F0, 0xFFFFFF}, {0x400040, 0x82004B, 0xFFCAE4, 0xFFFFFF},
        {0xFFFFFF, 0xC0C0C0, 0x404040, 0x202020}, {0xFFFFFF, 0xC0C0C0, 0x804000, 0x5A2D00},
        {0xFFFFFF, 0xC0C0C0, 0x20400C, 0x306012},
    };
    zv::Settings settings;
    settings.colorThemeIndex = static_cast<uint32_t>(theme);
    const Colors &c = kThemes[theme];
    settings.theme.textColor = c.text;
    settings.theme.altTextColor = c.altText;
    settings.theme.backColor = c.back;
    settings.theme.altBackColor = c.altBack;
    return settings;
}

zv::RenderContext TestContext(const zv::Settings &settings, QSize screen, bool withPictures)
{
    zv::RenderContext context = zv::MakeRenderContext(settings, screen);
    const zv::ContactIcons icons = zv::LoadContactIcons(context.metrics);
    zv::UseSharedIcons(context, icons.defaultContactPicture, icons.numberTypeIcons, icons.emoticonIcons);
    if (withPictures) {
        QPixmap picture(40, 40);
        picture.fill(QColor(0x30, 0x90, 0xC0));
        {
            QPainter p(&picture);
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(QColor(0xF0, 0xC8, 0x90));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QRectF(11, 5, 18, 20));
            p.setBrush(QColor(0x20, 0x50, 0x80));
            p.drawEllipse(QRectF(4, 26, 32, 28));
        }
        // Contact 7 gets the picture, and every other id gets a null QPixmap.
        context.contactPicture = [picture](int contactId) { return contactId == 7 ? picture : QPixmap(); };
    }
    return context;
}

zv::TextMessage MakeMessage(int kind, const QString &body, int hour, int minute, bool unread)
{
    zv::TextMessage message;
    message.body = body;
    message.kind = kind;
    message.unread = unread ? 1 : 0;
    // Every message gets the same fixed date; only the hour and minute vary.
    message.time.year = 2026;
    message.time.month = 4;
    message.time.day = 17;
    message.time.hour = static_cast<uint16_t>(hour);
    message.time.minute = static_cast<uint16_t>(minute);
    return message;
}

zv::Conversation SampleConversation()
{
    zv::Conversation c;
    c.name = QStringLiteral("Anna Lindqvist");
    c.firstName = QStringLiteral("Anna");
    c.lastName = QStringLiteral("Lindqvist");
    c.number = QStringLiteral("+15551234567");
    c.contactId = 7;
    c.numberIndex = 1;
    // Nine rows, of which only the last is unread.
    const struct { int kind; const char *body; int hour; int minute; bool unread; } rows[] = {
        {1, "Are we still on for lunch tomorrow? :)", 9, 12, false},
        {0, "Yes! 12:30 at the usual place (y)", 9, 15, false},
        {1, "Great. Can you bring the report? It is on www.example.com/reports?id=7", 9, 20, false},
        {0, "Sure, I will print it tonight. Call me on 555-0123 4567 if anything changes", 10, 2, false},
        {1, "lol ok", 11, 45, false},
        {0, "Running 10 minutes late :( traffic on the bridge", 12, 25, false},
        {1, "No problem, I got us a table by the window. Mail the slides to anna.l@example.org when you can", 12, 31, false},
        {2, "On my way!", 12, 33, false},
        {1, "See you :D", 12, 40, true},
    };
    for (const auto &row : rows)
        c.messages.Append(MakeMessage(row.kind, QString::fromUtf8(row.body), row.hour, row.minute, row.unread));
    return c;
}

uint32_t PixelRef(const QImage &image, int x, int y)
{
    const QRgb p = image.pixel(x, y);
    // Red goes in the low byte, green in the next, and blue in bits 16 to 23, with alpha dropped.
    // A pixel of red 0x30, green 0x90 and blue 0xC0 gives 0xC09030.
    return static_cast<uint32_t>(qRed(p)) | (static_cast<uint32_t>(qGreen(p)) << 8) |
           (static_cast<uint32_t>(qBlue(p)) << 16);
}

}  // namespace zvtest
