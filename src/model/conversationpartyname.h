#pragma once
// How the screens name the other party of a conversation in a sentence.
#include "model/conversation.h"

#include <QString>

namespace zv {

/// The matched contact's first and last name when the store gave the conversation no
/// sender name (its name is blank or only its number); empty otherwise, and when no
/// contact with a name was matched.
QString ConversationContactName(const Conversation &conversation);

/// The conversation's name; for a conversation without a sender name the matched
/// contact's name (ConversationContactName), else its number; empty when all are.
QString ConversationPartyName(const Conversation &conversation);

}  // namespace zv
