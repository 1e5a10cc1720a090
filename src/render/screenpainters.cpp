#include "render/screenpainters.h"

#include "contacts/contactdisplayname.h"
#include "contacts/contacttable.h"
#include "model/conversationpartyname.h"
#include "render/colorshade.h"
#include "render/itembackground.h"
#include "render/rendercontext.h"
#include "render/renderdevice.h"
#include "render/rowicons.h"
#include "render/textfit.h"
#include "render/textlayout.h"
#include "resources/textformat.h"
#include "settings/settings.h"

#include <QPainter>

namespace zv {

namespace {

// The line under a sent message's date when the network reported it delivered, in the
// date line's font and colour; answers the y below it (`top` when nothing is drawn).
int DrawDeliveredLine(RenderDevice &device, int x, int top, const SystemTime &delivered)
{
    if (delivered.year == 0)
        return top;
    device.DrawText(x, top, FormatText(QStringLiteral("Delivered: %d/%d/%d %s"),
                                       {delivered.month, delivered.day, delivered.year,
                                        FormatTime(delivered.hour, delivered.minute)}));
    return top + device.TextHeight();
}

}  // namespace

void PaintConversationScreen(QPainter &painter, const RenderContext &context, const QRect &client,
                             const Conversation *conversation)
{
    if (!conversation)
        return;
    painter.fillRect(client, Qt::white);
    DrawEngravedLine(painter, client.left(), client.left() + client.width(),
                     client.top() + client.height() - context.metrics.replyAreaHeight + 1, kSeparatorColor);
}

MessageViewLabel LayoutMessageViewLabel(RenderDevice &device, const QRect &client,
                                        const Conversation &conversation, int32_t kind)
{
    const RenderContext &context = device.Context();
    MessageViewLabel label;
    label.x = client.left() + context.metrics.pictureSize + 16 + context.metrics.statusIconAdvance;
    const char *format = kind == MESSAGE_RECEIVED ? "From: %s" : kind == MESSAGE_OUTGOING ? "Going To: %s" : "To: %s";
    const QString whole = FormatText(QString::fromLatin1(format), {ConversationPartyName(conversation)});
    // Room up to 4 pixels inside the right edge, less the number-type icon drawn 4 pixels
    // after the text when the conversation has a contact's number.
    const int icon = conversation.numberIndex == -1 ? 0 : NumberTypeIconAdvance(context, conversation.numberIndex);
    const int room = client.left() + client.width() - 4 - label.x - icon;
    label.text = FitTextWithEllipsis(device, whole, room, true, false);
    return label;
}

QStringList NotSentLines(RenderDevice &device, const QString &reason, int width)
{
    if (reason.isEmpty())
        return {};
    const QFont previous = device.SelectFont(device.Context().listFont);
    const QString text = QStringLiteral("Not sent: ") + reason.simplified();
    QStringList lines;
    if (device.Width(text) <= width) {
        lines << text;
    } else {
        // The reason is what the user needs: a second line before anything is cut.
        const LineSplit split = SplitLine(device, text, 0, width);
        lines << split.line << FitTextWithEllipsis(device, split.rest, width, false, true);
    }
    device.SelectFont(previous);
    return lines;
}

// The single message, in client coordinates:
//
//   |6|picture|10|[icon] From: name [#]        y 3
//   |         |7 [ 3/14/2026 9:05p ]           just below (+8 large)
//   |         |7 Delivered: 3/14/2026 9:06p    just below, when known
//   |         |7 Not sent: reason              a failed Outbox message only (one or
//   |         |7 ...rest of the reason         two lines)
//   |=========================================  engraved line
//   |6  message text, up to ten lines ...       8 below (18 large)
void PaintMessageView(QPainter &painter, const RenderContext &context, const QRect &client,
                      const Conversation *conversation, int messageIndex, const QString &notSentReason,
                      const SystemTime &delivered)
{
    const ColorTheme &theme = context.Theme();
    // The window does not erase its background; the message is drawn on the list
    // background so its text reads in every theme.
    painter.fillRect(client, ToQColor(theme.backColor));
    if (!conversation || messageIndex < 0 || messageIndex >= conversation->messages.Count())
        return;
    const TextMessage &message = conversation->messages.At(messageIndex);
    const int picture = context.metrics.pictureSize;
    const int left = client.left();
    const int top = client.top();

    RenderDevice device(context, painter);
    device.SelectFont(context.titleFont);
    DrawContactPictureOrDefault(device, left + 6, top + 3, conversation->contactId, picture);
    const MessageViewLabel label = LayoutMessageViewLabel(device, client, *conversation, message.kind);
    DrawStatusIcon(device, label.x - context.metrics.statusIconAdvance, top + 4, message.kind);
    device.SetTextColor(theme.textColor);
    DrawTextLine(device, label.x, top + 3, label.text, false);
    if (conversation->numberIndex != -1)
        DrawNumberTypeIcon(device, label.x + device.Width(label.text) + 4, top + 3, conversation->numberIndex);

    const int dateTop = top + 3 + device.TextHeight() + context.metrics.messageViewDateDrop;
    const int dateLeft = left + picture + 13;
    device.SelectFont(context.listFont);
    device.SetTextColor(ShadeLighter(theme.textColor, 50));
    const SystemTime &t = message.time;
    device.DrawText(dateLeft, dateTop,
                    FormatText(QStringLiteral("[ %d/%d/%d %s ]"),
                               {t.month, t.day, t.year, FormatTime(t.hour, t.minute)}));
    int headerBottom = DrawDeliveredLine(device, dateLeft, dateTop + device.TextHeight(), delivered);

    // A text the messaging system could not send says why, in the text colour: without
    // it a failed message looks like one still waiting to go.
    device.SetTextColor(theme.textColor);
    for (const QString &line : NotSentLines(device, notSentReason, left + client.width() - 4 - dateLeft)) {
        device.DrawText(dateLeft, headerBottom, line);
        headerBottom += device.TextHeight();
    }

    const int separator = std::max(headerBottom + 2, top + 3 + picture + 2);
    DrawEngravedLine(painter, left, left + client.width(), separator, kSeparatorColor);

    device.SelectFont(context.messageFont);
    device.SetTextColor(message.kind == MESSAGE_RECEIVED ? theme.altTextColor : theme.textColor);
    const int textLeft = left + context.metrics.messageBodyLeft;
    int y = separator + context.metrics.messageBodyGap;
    const int right = left + client.width() - 4;
    LayoutText(device, message.body, textLeft, y, textLeft, right, right, -1, true, 10, true);
}

void PaintNewMessageHeader(QPainter &painter, const RenderContext &context, const QRect &client,
                           const ContactTable &contacts, int contactId, int fieldType,
                           const QString &typedNumber)
{
    const ColorTheme &theme = context.Theme();
    const int band = context.metrics.newMessageHeaderHeight;
    painter.fillRect(client, Qt::white);
    painter.fillRect(QRect(client.left(), client.top(), client.width(), band), ToQColor(theme.backColor));
    RenderDevice device(context, painter);
    device.SelectFont(context.titleFont);
    device.SetTextColor(theme.textColor);
    const int left = client.left() + 6;
    const int top = client.top() + 10;
    if (contactId == -1) {
        if (typedNumber.isEmpty()) {
            device.DrawText(left, top, QStringLiteral("No Recipient Selected."));
        } else {
            const int x = left + DrawNumberTypeIcon(device, left, top, 4);
            device.DrawText(x, top, typedNumber);
        }
    } else {
        const int x = left + DrawNumberTypeIcon(device, left, top, fieldType);
        const int row = contacts.FindById(static_cast<uint32_t>(contactId));
        const QString name =
            row >= 0 ? ContactDisplayName(contacts.At(row), DisplayNameForm::FirstLast) : QString();
        device.DrawText(x, top, FitTextWithEllipsis(device, name, client.left() + client.width() - x - 8, true, true));
    }
    DrawEngravedLine(painter, client.left(), client.left() + client.width(), client.top() + band - 2,
                     kSeparatorColor);
}

}  // namespace zv
