/*
 * Names the other party of a conversation. ConversationPartyName tries the contact's name first,
 * then the store's name, then the number.
 */
#include "model/conversationpartyname.h"

namespace zv {

QString ConversationContactName(const Conversation &conversation)
{
    const QString name = conversation.name.trimmed();
    // A name equal to the number, trimmed, counts as no name. For example, name " +491 " with
    // number "+491" falls through to the contact's names.
    if (conversation.numberIndex == -1 || (!name.isEmpty() && name != conversation.number.trimmed()))
        return QString();
    if (conversation.firstName.isEmpty())
        return conversation.lastName;
    if (conversation.lastName.isEmpty())
        return conversation.firstName;
    return conversation.firstName + QLatin1Char(' ') + conversation.lastName;
}

QString ConversationPartyName(const Conversation &conversation)
{
    const QString contactName = ConversationContactName(conversation);
    if (!contactName.isEmpty())
        return contactName;
    return conversation.name.trimmed().isEmpty() ? conversation.number : conversation.name;
}

}  // namespace zv
