#pragma once
// How the screens name the other party of a conversation in a sentence.
#include "model/conversation.h"

#include <QString>

namespace zv {

/// The conversation's name; its number when the name is blank (a typed number, or a
/// sender the store gave no name); empty when both are.
QString ConversationPartyName(const Conversation &conversation);

}  // namespace zv
