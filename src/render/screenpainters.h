#pragma once
// What the main window paints itself on three screens: the band below the message
// list of a conversation, the single message, and the recipient header of a new
// message. Each paints the client rectangle it is given.
#include "model/conversation.h"

#include <QRect>
#include <QString>

class QPainter;

namespace zv {

class ContactTable;
struct RenderContext;

/// The conversation screen's background: white, with the engraved line just below
/// the message list (reply area height 48, 88 on a large screen). Nothing without a
/// conversation.
void PaintConversationScreen(QPainter &painter, const RenderContext &context, const QRect &client,
                             const Conversation *conversation);
/// One message with its header (picture, status icon, "From:"/"To:"/"Going To:" line,
/// date line, and "Delivered: ..." under it when `delivered` is not empty) and up to
/// ten lines of text. Nothing without a message.
void PaintMessageView(QPainter &painter, const RenderContext &context, const QRect &client,
                      const Conversation *conversation, int messageIndex, const SystemTime &delivered = {});
/// The new message's recipient header: the contact's name (First Last) with the icon
/// of the chosen number, a typed number with icon 4, or "No Recipient Selected.".
void PaintNewMessageHeader(QPainter &painter, const RenderContext &context, const QRect &client,
                           const ContactTable &contacts, int contactId, int fieldType,
                           const QString &typedNumber);

}  // namespace zv
