#pragma once
// What the main window paints itself on three screens: the band below the message
// list of a conversation, the single message, and the recipient header of a new
// message. Each paints the client rectangle it is given.
#include "model/conversation.h"

#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;

namespace zv {

class ContactTable;
class RenderDevice;
struct RenderContext;

/// The conversation screen's background: white, with the engraved line just below
/// the message list (reply area height 48, 88 on a large screen). Nothing without a
/// conversation.
void PaintConversationScreen(QPainter &painter, const RenderContext &context, const QRect &client,
                             const Conversation *conversation);
/// One message with its header (picture, status icon, "From:"/"To:"/"Going To:" line,
/// date line, "Delivered: ..." under it when `delivered` is not empty, and "Not sent: "
/// with `notSentReason` when that is not empty) and up to ten lines of text. Nothing
/// without a message.
void PaintMessageView(QPainter &painter, const RenderContext &context, const QRect &client,
                      const Conversation *conversation, int messageIndex,
                      const QString &notSentReason = QString(), const SystemTime &delivered = {});

/// The first line of the single message's header.
struct MessageViewLabel {
    int x = 0;     // where the text starts: after the contact picture and the status icon
    QString text;  // "From: %s", "Going To: %s" or "To: %s"
};
/// The label of a message of `kind` in `conversation` shown in `client`: filled with the
/// conversation's name, or its number when the name is blank; in titleFont, shortened
/// with "..." only when the whole text and the number-type icon after it do not fit
/// before the right edge (less 4 pixels). The device's font is kept.
MessageViewLabel LayoutMessageViewLabel(RenderDevice &device, const QRect &client,
                                        const Conversation &conversation, int32_t kind);
/// "Not sent: " and `reason` in listFont, in lines of at most `width`: one when it fits,
/// else two, broken as message text is and the second shortened with "..." when the
/// rest is longer still (a reason's line breaks count as blanks); none for an empty
/// reason. The device's font is kept.
QStringList NotSentLines(RenderDevice &device, const QString &reason, int width);
/// The new message's recipient header: the contact's name (First Last) with the icon
/// of the chosen number, a typed number with icon 4, or "No Recipient Selected.".
void PaintNewMessageHeader(QPainter &painter, const RenderContext &context, const QRect &client,
                           const ContactTable &contacts, int contactId, int fieldType,
                           const QString &typedNumber);

}  // namespace zv
