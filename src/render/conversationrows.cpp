#include "render/conversationrows.h"

#include "model/conversationpartyname.h"

#include "render/colorshade.h"
#include "render/itembackground.h"
#include "render/rendercontext.h"
#include "render/renderdevice.h"
#include "render/rowicons.h"
#include "render/textfit.h"
#include "render/textlayout.h"
#include "resources/stringtable.h"
#include "resources/textformat.h"
#include "settings/settings.h"

#include <QPainter>

#include <algorithm>

namespace zv {

namespace {

// A conversation row, in the off-screen bitmap's coordinates:
//
//   |6|picture|10| title (titleFont) [#icon]                 |
//   | picture |  | [status] Last Message: 3/14 9:05p (list) |4|
//   ^0        ^textStart = picture + 16
//
// line 1 at y 3 (10 large); line 2 below it after the title font's height plus a gap
// of 0 (small), 2 (medium) or 10 (large). Line 2 shrinks (to 11 pixels at the least)
// rather than run past the row's right margin, and drops its label "Last Message: "
// when even that is too wide.
struct ConversationRowPositions {
    explicit ConversationRowPositions(const LayoutMetrics &metrics)
    {
        pictureSize = metrics.pictureSize;
        line1Top = metrics.conversationTitleTop;
        gap = metrics.conversationLineGap;
        textStart = pictureSize + 16;
    }
    static constexpr int rightMargin = 4;  // kept free right of line 2
    int pictureSize;  // contact picture side
    int line1Top;     // top of the title line
    int gap;          // extra space above line 2
    int textStart;    // left edge of both text lines
};

void DrawSelection(QPainter &painter, const ColorTheme &theme, const PixelRect &area)
{
    DrawItemBackground(painter, theme, ShadeDarker(theme.selectionColor, 30), theme.selectionColor, area, true);
}

// A row drawn into an off-screen bitmap of its size, filled with backColor (and the
// selection shape when selected), and copied to the target in one piece at the end.
struct OffscreenRow {
    OffscreenRow(QPainter &target, const RenderContext &context, const QRect &rect, bool selected)
        : target(target), rect(rect), bitmap(rect.size())
    {
        const ColorTheme &theme = context.Theme();
        bitmap.fill(ToQColor(theme.backColor));
        painter.begin(&bitmap);
        if (selected)
            DrawSelection(painter, theme, PixelRect{0, 0, rect.width(), rect.height()});
    }
    ~OffscreenRow()
    {
        painter.end();
        target.drawPixmap(rect.topLeft(), bitmap);
    }
    OffscreenRow(const OffscreenRow &) = delete;
    OffscreenRow &operator=(const OffscreenRow &) = delete;

    QPainter &target;  // where the row goes
    QRect rect;        // the row on the target
    QPixmap bitmap;    // the row's pixels
    QPainter painter;  // draws on bitmap
};

// The placeholder rows both lists know; false for a real row.
bool DrawSpecialRow(QPainter &painter, const RenderContext &context, int itemParam, const PixelRect &area,
                    int emptyText)
{
    if (itemParam == ROW_EMPTY_LIST) {
        RenderDevice device(context, painter);
        device.SelectFont(context.listFont);
        device.SetTextColor(0x000000);
        device.DrawText(12, 3, LoadResourceString(emptyText));
        return true;
    }
    if (itemParam == ROW_BLANK)
        return true;
    if (itemParam == ROW_SEPARATOR) {
        painter.fillRect(QRect(area.left + 3, area.Height() / 2, area.Width() - 6, 1), ToQColor(0xC0C0C0));
        return true;
    }
    return false;
}

// The row's two text lines (see ConversationRowPositions); answers the right end of
// the texts, so that measuring and drawing share one path.
int DrawConversationTexts(RenderDevice &device, const RenderContext &context, const Conversation &conversation,
                          int rowWidth, ColorRef textColor)
{
    const ConversationRowPositions at(context.metrics);
    device.SelectFont(context.titleFont);
    device.SetTextColor(textColor);
    // A sender the store gave no name shows as the contact matched to its number.
    QString title = ConversationContactName(conversation);
    if (title.isEmpty())
        title = conversation.name.isEmpty() ? FormatText(QStringLiteral("#: %s"), {conversation.number})
                                            : conversation.name;
    if (context.metrics.conversationTitleFitted)
        title = FitTextWithEllipsis(device, title, rowWidth - at.textStart - 8, true, true);
    device.DrawText(at.textStart, at.line1Top, title);
    int right = at.textStart + device.Width(title);
    if (conversation.numberIndex != -1)
        right += DrawNumberTypeIcon(device, right + 4, at.line1Top, conversation.numberIndex);

    const int line2 = at.line1Top + device.TextHeight() + at.gap;
    device.SelectFont(context.listFont);
    device.SetTextColor(ShadeLighter(textColor, 50));
    const int count = conversation.messages.Count();
    QString text = QStringLiteral("No Texts Available.");
    QString time;  // the date and time alone
    int x = at.textStart;
    bool unread = false;
    if (count > 0) {
        for (const TextMessage &m : conversation.messages)
            unread = unread || m.unread != 0;
        if (unread)
            x += DrawStatusIcon(device, x, line2, 0);
        const TextMessage &last = conversation.messages.At(count - 1);
        time = FormatText(QStringLiteral("%d/%d %s"),
                          {last.time.month, last.time.day, FormatTime(last.time.hour, last.time.minute)});
        text = FormatText(QStringLiteral("Last Message: %s"), {time});
    }
    // The time at the end is what the line is for: rather than cut it, a line too wide
    // for the row in its font (bold titleFont when unread, listFont) is drawn smaller,
    // and where even the smallest size is too wide the time is shown without its label.
    const int room = rowWidth - x - at.rightMargin;
    QFont font = FontThatFits(device, text, context.metrics.titleFontHeight, unread, room);
    device.SelectFont(font);
    if (!time.isEmpty() && device.Width(text) > room) {
        text = time;
        device.SelectFont(FontThatFits(device, text, context.metrics.titleFontHeight, unread, room));
    }
    device.DrawText(x, line2, text);
    return std::max(right, x + device.Width(text));
}

}  // namespace

void DrawConversationRow(QPainter &target, const RenderContext &context, const ConversationRowRequest &row)
{
    if (row.rect.isEmpty())
        return;
    const ColorTheme &theme = context.Theme();
    const PixelRect area{0, 0, row.rect.width(), row.rect.height()};
    OffscreenRow bitmap(target, context, row.rect, row.selected);
    QPainter &painter = bitmap.painter;

    if (!DrawSpecialRow(painter, context, row.itemParam, area, IDS_NO_TEXT_MESSAGES) && row.conversation) {
        if (!row.selected)
            DrawRowBackground(painter, theme, area, row.index % 2 == 1);
        RenderDevice device(context, painter);
        const ConversationRowPositions at(context.metrics);
        DrawContactPictureOrDefault(device, 6, 3, row.conversation->contactId, at.pictureSize);
        const ColorRef textColor = row.selected && IsLightColor(theme.textColor) ? ColorRef(0x202020) : theme.textColor;
        DrawConversationTexts(device, context, *row.conversation, area.Width(), textColor);
    }
}

int ConversationRowTextRight(const RenderContext &context, const Conversation &conversation, int rowWidth)
{
    QPixmap scratch(1, 1);
    QPainter painter(&scratch);
    RenderDevice device(context, painter);
    return DrawConversationTexts(device, context, conversation, rowWidth, context.Theme().textColor);
}

void DrawMessageRow(QPainter &target, const RenderContext &context, const MessageRowRequest &row)
{
    if (row.rect.isEmpty())
        return;
    const ColorTheme &theme = context.Theme();
    const PixelRect area{0, 0, row.rect.width(), row.rect.height()};
    OffscreenRow bitmap(target, context, row.rect, row.selected);
    QPainter &painter = bitmap.painter;

    if (!DrawSpecialRow(painter, context, row.itemParam, area, IDS_NO_CONTACT_MESSAGES)) {
        TextMessage message;
        int32_t contactId = -1;
        QString firstName;
        if (row.conversation && row.conversation->messages.Count() > 0) {
            message = row.conversation->messages.Get(row.itemParam);
            contactId = row.conversation->contactId;
            firstName = row.conversation->firstName;
        } else if (!row.conversation) {
            message.body = LoadResourceString(IDS_NO_PERSON);
        }
        const bool received = message.kind == MESSAGE_RECEIVED;
        if (!row.selected) {
            if (received)
                DrawItemBackground(painter, theme, ShadeDarker(theme.altBackColor, 63), theme.altBackColor, area, false);
            else
                DrawItemBackground(painter, theme, ShadeDarker(theme.backColor, 40), theme.backColor, area, false);
        }
        RenderDevice device(context, painter);
        device.SelectFont(context.messageFont);
        ColorRef color = received ? theme.altTextColor : theme.textColor;
        if (row.selected && IsLightColor(color))
            color = received ? 0x404040 : 0x202020;
        const HeaderPlace header = LayoutHeader(device, 0, message, contactId, firstName, true);
        device.SetTextColor(color);
        int y = header.y;
        const int maxLines = context.S().oneLine == ONELINE_ONE_LINE ? 1 : 2;
        LayoutText(device, message.body, header.x, y, 6, area.right - 4, area.right - 4, -1, true, maxLines,
                   true);
    }
}

}  // namespace zv
