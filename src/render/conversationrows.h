#pragma once
// The rows of the conversation list and of the message list in its two list forms.
// Each row is drawn off-screen and copied to the painter in one piece.
#include "model/conversation.h"

#include <QRect>

class QPainter;

namespace zv {

struct RenderContext;

// Item parameters of rows that stand for no record.
inline constexpr int ROW_EMPTY_LIST = -5;  // placeholder row of an empty list
inline constexpr int ROW_BLANK = -4;       // a row drawn empty
inline constexpr int ROW_SEPARATOR = -1;   // a row drawn as a line

struct ConversationRowRequest {
    QRect rect;                 // the row on the painter
    int index = 0;              // row index: odd rows get the alternate shape
    bool selected = false;      // the row's selected state
    int itemParam = 0;          // the row's item parameter (a contactId or a special value)
    const Conversation *conversation = nullptr;  // the conversation at the row's index; null for none
};

struct MessageRowRequest {
    QRect rect;                 // the row on the painter
    int index = 0;              // row index
    bool selected = false;      // the row's selected state
    int itemParam = 0;          // the message's index, or a special value
    const Conversation *conversation = nullptr;  // the current conversation; null when none
};

/// Draws a conversation row: picture, name (or "#: number") with its number-type icon,
/// and "Last Message: m/d time" (bold with the status icon when something is unread)
/// or "No Texts Available."; the special rows as placeholders. A second line too wide
/// for the row is drawn smaller, down to 11 pixels, and below that as "m/d time" alone.
void DrawConversationRow(QPainter &painter, const RenderContext &context, const ConversationRowRequest &row);
/// The right end of a conversation row's texts (the title with its number-type icon and
/// the second line) as drawn in a row `rowWidth` pixels wide; a text that does not fit
/// ends past rowWidth. On medium screens the title is shortened to fit, as it is drawn.
int ConversationRowTextRight(const RenderContext &context, const Conversation &conversation, int rowWidth);
/// Draws a message row: the item shape, the header and one or two lines of text
/// (ONELINE 1 or 0); "Error: Person not Selected" without a current conversation.
void DrawMessageRow(QPainter &painter, const RenderContext &context, const MessageRowRequest &row);

}  // namespace zv
