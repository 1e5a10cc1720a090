#pragma once
// A conversation of many messages held in memory, for the chat-view benchmarks: six
// bodies of every length (emoticons, links, long wrapped lines), both directions.
#include "model/conversation.h"

namespace zvbench {

/// A conversation with Anna of `count` messages, oldest first.
zv::Conversation BigConversation(int count);

}  // namespace zvbench
