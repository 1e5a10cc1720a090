#pragma once
// All messages exchanged with one phone number, oldest first. A conversation is
// found again across reloads by its (contactId, numberIndex) pair.
#include "platform/pim/addressrules.h"
#include "model/growablearray.h"
#include "model/textmessage.h"

#include <QString>
#include <cstdint>

namespace zv {

/// A conversation's messages. Most conversations hold tens or hundreds of messages, so
/// the array starts small and grows in small steps: its room to grow is memory held
/// for every conversation.
using MessageArray = GrowableArray<TextMessage, 16>;

struct Conversation {
    QString name;              // the name of the message that created the conversation
    QString firstName;         // first name of the matched contact; empty when none matched
    QString lastName;          // last name of the matched contact; empty when none matched
    QString number;            // the number of the message that created the conversation
    int32_t contactId = -1;    // matched contact's id, a negative pseudo id, -1 before lookup
    int32_t numberIndex = -1;  // which of the contact's numbers (0-10); -1 when none matched
    MessageArray messages;     // oldest first
    // Kept by grouping so that comparing a number with every conversation stays cheap;
    // valid only while `numberPrepared` is set (the number never changes).
    PreparedAddress preparedNumber;  // `number` with its digits and e-mail test worked out
    size_t digitsHash = 0;           // hash of preparedNumber.digits
    bool numberPrepared = false;     // preparedNumber and digitsHash describe `number`
};

}  // namespace zv
