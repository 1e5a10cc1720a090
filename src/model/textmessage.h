#pragma once
// One message as the program shows it. The other party's name and number are the
// conversation's (Conversation::name, Conversation::number): grouping reads them from
// the store per message only to place it, so a record keeps neither.
#include "model/messagebody.h"
#include "model/systemtime.h"

#include <QString>
#include <cstdint>

namespace zv {

enum MessageKind : int32_t {
    MESSAGE_SENT = 0,      // in Sent Items
    MESSAGE_RECEIVED = 1,  // in the Inbox
    MESSAGE_OUTGOING = 2,  // in the Outbox, not yet sent
};

struct TextMessage {
    MessageBody body;          // the text, U+0001 replaced by blanks, line breaks kept
    SystemTime time;           // local date and time of the message
    int32_t kind = MESSAGE_SENT;  // a MessageKind
    int32_t unread = 0;        // 1 for a received message not marked read
    int32_t cachedHeight = -1; // item height in the variable list; -1 not measured (in the
                               // first message: measure the whole conversation again)
    int32_t idIndex = -1;      // index of the entry identifier in MessageIdTable; -1 none
};

}  // namespace zv
