#include "model/conversationpartyname.h"

namespace zv {

QString ConversationPartyName(const Conversation &conversation)
{
    return conversation.name.trimmed().isEmpty() ? conversation.number : conversation.name;
}

}  // namespace zv
