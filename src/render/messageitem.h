#pragma once
// One chat item of the variable-height message list: header, wrapped text and the
// background shape around them. Measuring and drawing run the same layout.
#include "model/textmessage.h"

#include <QString>
#include <cstdint>

class QPainter;

namespace zv {

class RenderDevice;
struct RenderContext;

struct MessageItemOwner {
    int32_t contactId = -1;  // the conversation's contact (for the picture)
    QString name;            // the conversation's display name (its firstName); may be empty
};

/// Height of the item at `itemWidth` (content + 3). `device` must be in messageFont and
/// stays so; it is only measured with, never drawn on.
int MeasureMessageItem(RenderDevice &device, const TextMessage &message, const MessageItemOwner &owner,
                       int itemWidth);
/// Draws the item with its top at `top` and answers its height (the same number
/// MeasureMessageItem gives). The painter's font and pen are restored.
int DrawMessageItem(QPainter &painter, const RenderContext &context, const TextMessage &message,
                    const MessageItemOwner &owner, int top, int itemWidth, bool selected);

}  // namespace zv
