/*
 * Marks conversations for remeasuring through their first message's cachedHeight; empty ones are
 * skipped, since At(0) needs a valid index.
 */
#include "model/conversationtable.h"

namespace zv {

void ConversationTable::ResetCachedHeights()
{
    for (Conversation &conversation : m_items) {
        if (conversation.messages.Count() > 0)
            conversation.messages.At(0).cachedHeight = -1;
    }
}

}  // namespace zv
