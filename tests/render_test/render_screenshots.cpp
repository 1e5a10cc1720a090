// render_screenshots DIR: draws what the rendering code shows, for the README: a
// conversation list, a conversation in the variable format and in the two-line list
// format, and a message view, side by side, at 240x320 and 480x640 in the dark theme
// (6) and the light theme (0). The list rows here are drawn only from the rendering
// operations, as the lists will draw them.
#include "model/modeltables.h"
#include "platform/core/screenclass.h"
#include "render/colorshade.h"
#include "render/itembackground.h"
#include "render/renderdevice.h"
#include "render/rowheights.h"
#include "render/rowicons.h"
#include "render/textfit.h"
#include "render/textlayout.h"
#include "render/zvmsglist.h"
#include "renderfixture.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <cstdio>

using namespace zv;

namespace {

int PictureSize(QSize screen) { return LargeScreen(screen) ? 70 : 40; }
// The reply band is the strip that VariableList keeps free below the message list and marks with
// an engraved line. Both sizes switch on LargeScreen alone.
int ReplyHeight(QSize screen) { return LargeScreen(screen) ? 88 : 48; }

// Draws each conversation as a fixed-height row stacked from the top. The second row (index 1) is
// drawn selected, and the other rows sit on alternating backgrounds. Each row gets a contact
// picture, a title line and a last-message line.
QImage ConversationList(const RenderContext &context, const QList<Conversation> &conversations)
{
    const QSize screen = context.screen;
    const ColorTheme &theme = context.Theme();
    QImage image(screen, QImage::Format_RGB32);
    image.fill(ToQColor(theme.backColor));
    QPainter painter(&image);
    const int rowHeight = ConversationRowHeight(screen);
    const bool large = LargeScreen(screen);
    for (int row = 0; row < conversations.size(); ++row) {
        const Conversation &c = conversations.at(row);
        const bool selected = row == 1;
        const int top = row * rowHeight;
        // Rows are placed by index alone, so conversations past the screen's height land outside
        // the image, and QPainter clips them.
        const PixelRect rect{0, top, screen.width(), top + rowHeight};
        // Odd rows take the alternate background. The selected row uses the selection colour, with
        // an edge 30 darker.
        if (selected)
            DrawItemBackground(painter, theme, ShadeDarker(theme.selectionColor, 30), theme.selectionColor, rect, true);
        else
            DrawRowBackground(painter, theme, rect, row % 2 == 1);
        // A fresh RenderDevice wraps the shared painter for each row, and the font and colour are
        // set on it again each time.
        RenderDevice device(context, painter);
        const int picture = PictureSize(screen);
        DrawContactPictureOrDefault(device, 6, top + 3, c.contactId, picture);
        // Text starts 16 pixels right of the picture: at x 56 when the picture is 40 wide, and at
        // x 86 when it is 70 wide.
        const int textX = picture + 16;
        const int line1 = top + (large ? 10 : 3);
        device.SelectFont(context.titleFont);
        // On a selected row, a theme with a light text colour draws the title and the line under
        // it in 0x202020 instead.
        const ColorRef text = selected && IsLightColor(theme.textColor) ? ColorRef(0x202020) : theme.textColor;
        device.SetTextColor(text);
        // A conversation with no name is titled by its number after a "#: " prefix, as in the
        // third sample.
        QString title = c.name.isEmpty() ? QStringLiteral("#: %1").arg(c.number) : c.name;
        // Only medium screens shorten the title. The room left is the width minus textX minus 8:
        // 240 - 56 - 8 = 176 pixels with a 40-pixel picture.
        if (MediumScreen(screen))
            title = FitTextWithEllipsis(device, title, screen.width() - textX - 8, true, true);
        device.DrawText(textX, line1, title);
        // The number-type icon follows the title after a 4-pixel gap, and it is skipped for index
        // -1.
        if (c.numberIndex != -1)
            DrawNumberTypeIcon(device, textX + device.Width(title) + 4, line1, c.numberIndex);
        const int line2 = line1 + device.TextHeight() + (large ? 10 : 2);
        device.SelectFont(context.listFont);
        // The second line uses the row's text colour made 50 lighter.
        device.SetTextColor(ShadeLighter(text, 50));
        int x = textX;
        bool unread = false;
        // The conversation counts as unread if any of its messages is. In the samples, only the
        // first conversation's last message is unread.
        for (const TextMessage &m : c.messages)
            unread = unread || m.unread;
        if (unread) {
            // The title font stays selected after this, so an unread row also draws its
            // last-message text in the title font.
            device.SelectFont(context.titleFont);
            // DrawStatusIcon returns its advance, which moves the start of the text past the icon.
            x += DrawStatusIcon(device, x, line2, 0);
        }
        // This reads the last message, so every conversation given must hold at least one; each
        // sample does.
        const TextMessage &last = c.messages.At(c.messages.Count() - 1);
        device.DrawText(x, line2, QStringLiteral("Last Message: %1/%2 %3")
                                      .arg(last.time.month).arg(last.time.day)
                                      .arg(FormatTime(last.time.hour, last.time.minute)));
    }
    return image;
}

// Shows the first conversation through ZVMsgList itself. The list is sized to leave the reply band
// free, for example 320 - 48 = 272 pixels high on a screen that is not large. The calls then
// choose the conversation, prepare the list, select the last message and scroll to it, and grab
// the result into a pixmap.
QImage VariableList(const RenderContext &context, ModelTables &model)
{
    ZVMsgList list(model, context);
    list.resize(context.screen.width(), context.screen.height() - ReplyHeight(context.screen));
    list.SetCurrentConversation(0);
    list.PrepareMessageList();
    const int last = model.conversations.At(0).messages.Count() - 1;
    list.SetSelectedMessage(last);
    list.ScrollToLastItem();
    QImage image(context.screen, QImage::Format_RGB32);
    // This white fill is what shows in the reply band below the grabbed list.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPixmap(0, 0, list.grab());
    // The line sits one pixel below the list's bottom edge, at y 273 on a 320-high screen that is
    // not large.
    DrawEngravedLine(painter, 0, context.screen.width(), context.screen.height() - ReplyHeight(context.screen) + 1,
                     0x8C8C8C);
    return image;
}

// Draws every message in the two-line list format, one MessageRowHeight row per message from the
// top. The last message is selected, and received and sent messages get different backgrounds.
QImage TwoLineList(const RenderContext &context, const Conversation &c)
{
    const QSize screen = context.screen;
    const ColorTheme &theme = context.Theme();
    QImage image(screen, QImage::Format_RGB32);
    image.fill(ToQColor(theme.backColor));
    QPainter painter(&image);
    const int rowHeight = MessageRowHeight(screen, 0);
    const int count = c.messages.Count();
    for (int row = 0; row < count; ++row) {
        const TextMessage &m = c.messages.At(row);
        const bool selected = row == count - 1;
        const bool received = m.kind == MESSAGE_RECEIVED;
        const int top = row * rowHeight;
        const PixelRect rect{0, top, screen.width(), top + rowHeight};
        // Each edge is its fill made darker: by 30 for the selection, by 63 for received rows on
        // the alternate background, and by 40 for sent rows on the plain background.
        if (selected)
            DrawItemBackground(painter, theme, ShadeDarker(theme.selectionColor, 30), theme.selectionColor, rect, true);
        else if (received)
            DrawItemBackground(painter, theme, ShadeDarker(theme.altBackColor, 63), theme.altBackColor, rect, false);
        else
            DrawItemBackground(painter, theme, ShadeDarker(theme.backColor, 40), theme.backColor, rect, false);
        painter.setFont(context.messageFont);
        RenderDevice device(context, painter);
        // Received messages use the alternate text colour. On the selected row, a light colour
        // becomes 0x404040 for received text and 0x202020 for sent text.
        ColorRef text = received ? theme.altTextColor : theme.textColor;
        if (selected && IsLightColor(text))
            text = received ? 0x404040 : 0x202020;
        device.SetTextColor(text);
        // LayoutHeader draws the header and returns where the body starts; LayoutText takes those
        // values as its x and y.
        const HeaderPlace header = LayoutHeader(device, top, m, c.contactId, c.firstName, true);
        int y = header.y;
        LayoutText(device, m.body, header.x, y, 6, screen.width() - 4, screen.width() - 4, -1, true, 2, true);
    }
    return image;
}

// Draws message number index as the single-message view on white. It shows the picture, a status
// icon, a "From:" or "To:" label, a bracketed date line, an engraved line and then the body.
QImage MessageView(const RenderContext &context, const Conversation &c, int index)
{
    const QSize screen = context.screen;
    const ColorTheme &theme = context.Theme();
    const TextMessage &m = c.messages.At(index);
    const bool large = LargeScreen(screen);
    QImage image(screen, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(context.titleFont);
    RenderDevice device(context, painter);
    const int picture = PictureSize(screen);
    DrawContactPictureOrDefault(device, 6, 3, c.contactId, picture);
    const int iconX = picture + 16;
    const int labelX = iconX + DrawStatusIcon(device, iconX, 4, m.kind);
    // Only MESSAGE_RECEIVED gives "From:"; every other kind is labelled "To:".
    QString label = (m.kind == MESSAGE_RECEIVED ? QStringLiteral("From: %1") : QStringLiteral("To: %1")).arg(c.name);
    device.SetTextColor(0x202020);
    // On medium screens, the label is cut so that it ends 20 pixels short of the right edge.
    if (MediumScreen(screen))
        label = FitTextWithEllipsis(device, label, screen.width() - labelX - 20, true, true);
    DrawTextLine(device, labelX, 3, label, true);
    DrawNumberTypeIcon(device, labelX + device.Width(label) + 4, 3, c.numberIndex);
    // The date line starts under the title line, and 8 pixels lower on large screens.
    const int dateY = 3 + device.TextHeight() + (large ? 8 : 0);
    device.SelectFont(context.listFont);
    device.SetTextColor(ShadeLighter(0x202020, 50));
    device.DrawText(picture + 13, dateY, QStringLiteral("[ %1/%2/%3 %4 ]").arg(m.time.month).arg(m.time.day)
                                             .arg(m.time.year).arg(FormatTime(m.time.hour, m.time.minute)));
    // The engraved line sits 3 pixels below whichever ends lower, the date line or the picture.
    // For example, with a 40-pixel picture and a date line ending at 36, it is at max(36, 43) + 3
    // = 46.
    const int lineY = std::max(dateY + device.TextHeight(), picture + 3) + 3;
    DrawEngravedLine(painter, 0, screen.width(), lineY, 0x8C8C8C);
    device.SelectFont(context.messageFont);
    device.SetTextColor(0x202020);
    // The body starts 8 pixels below the line (18 on large screens), with a left margin of 6 (12
    // on large screens).
    int y = lineY + (large ? 18 : 8);
    LayoutText(device, m.body, large ? 12 : 6, y, large ? 12 : 6, screen.width() - 4, screen.width() - 4, -1, true,
               10, true);
    (void)theme;
    return image;
}

// Four conversations for the list panel: the shared sample, a named contact with one message, a
// number with no name, and a long name. The long name's contact id 7 also gets the test picture.
QList<Conversation> SampleList()
{
    QList<Conversation> list;
    list.append(zvtest::SampleConversation());
    Conversation ben;
    ben.name = QStringLiteral("Ben Okafor");
    ben.contactId = 12;
    ben.numberIndex = 0;
    ben.messages.Append(zvtest::MakeMessage(1, QStringLiteral("Game tonight?"), 18, 2));
    list.append(ben);
    Conversation unknown;
    unknown.number = QStringLiteral("+4930123456");
    unknown.messages.Append(zvtest::MakeMessage(1, QStringLiteral("Your parcel is ready"), 8, 0));
    list.append(unknown);
    Conversation cara;
    cara.name = QStringLiteral("Cara Mendes-Whitfield");
    cara.contactId = 7;
    cara.numberIndex = 2;
    cara.messages.Append(zvtest::MakeMessage(0, QStringLiteral("Thanks!"), 0, 5));
    list.append(cara);
    return list;
}

}  // namespace

// Writes one PNG sheet for each screen size and theme, four in all, and prints each path. It exits
// with 2 on wrong usage and with 1 if a sheet cannot be saved.
int main(int argc, char **argv)
{
    // Qt's offscreen platform is used unless one is already chosen, so the tool runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication is built before the argument check because it removes the Qt options it
    // recognises from argc and argv.
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_screenshots DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    // The result of mkpath is not checked; a directory that cannot be made shows up as a failed
    // save below.
    QDir().mkpath(dir);
    for (const QSize screen : {QSize(240, 320), QSize(480, 640)}) {
        for (const int themeIndex : {6, 0}) {
            const Settings settings = zvtest::ThemedSettings(themeIndex);
            Settings sized = settings;
            // The font height follows the screen: 26 on large screens, 20 otherwise.
            sized.fontHeight = LargeScreen(screen) ? 26 : 20;
            const RenderContext context = zvtest::TestContext(sized, screen, true);
            // A fresh model is made on each pass, because VariableList takes it by non-const
            // reference. The other panels use a copy of its first conversation.
            ModelTables model;
            model.conversations.Append(zvtest::SampleConversation());
            const Conversation conversation = model.conversations.Get(0);
            const QImage panels[] = {ConversationList(context, SampleList()), VariableList(context, model),
                                     TwoLineList(context, conversation), MessageView(context, conversation, 6)};
            const int gap = 8;
            // Four panels sit side by side with 8-pixel grey gaps, so the sheet is 4 * 240 + 3 * 8
            // = 984 pixels wide for the small screen.
            QImage sheet(4 * screen.width() + 3 * gap, screen.height(), QImage::Format_RGB32);
            sheet.fill(QColor(0x90, 0x90, 0x90));
            QPainter painter(&sheet);
            for (int i = 0; i < 4; ++i)
                painter.drawImage(i * (screen.width() + gap), 0, panels[i]);
            // Ending the painter finishes all drawing on the sheet before it is saved.
            painter.end();
            // For example, DIR/render-240x320-dark.png for theme 6; theme 0 is named light.
            const QString name = QStringLiteral("%1/render-%2x%3-%4.png")
                                     .arg(dir).arg(screen.width()).arg(screen.height())
                                     .arg(themeIndex == 6 ? QStringLiteral("dark") : QStringLiteral("light"));
            if (!sheet.save(name)) {
                std::fprintf(stderr, "render_screenshots: cannot write %s\n", qPrintable(name));
                return 1;
            }
            std::printf("%s\n", qPrintable(name));
        }
    }
    return 0;
}
