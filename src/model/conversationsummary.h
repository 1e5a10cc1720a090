#pragma once
// One row of the conversation list as the user sees it: what the row draws from its
// conversation (names, number, contact and picture, the last message's time, whether
// anything is unread) and the message count, without the messages. The program keeps
// these rows in a stored copy so that a start can show the list before the full load.
#include "model/conversation.h"
#include "model/conversationtable.h"

#include <QString>
#include <vector>

namespace zv {

struct ConversationSummary {
    QString name;              // the conversation's name
    QString firstName;         // matched contact's first name; empty when none matched
    QString lastName;          // matched contact's last name; empty when none matched
    QString number;            // the conversation's number
    int32_t contactId = -1;    // matched contact's id (the row's item data and picture)
    int32_t numberIndex = -1;  // which of the contact's numbers (the row's image index)
    int32_t messageCount = 0;  // messages in the conversation
    SystemTime lastTime;       // the newest message's local time; empty without messages
    bool unread = false;       // some message is unread

    friend bool operator==(const ConversationSummary &, const ConversationSummary &) = default;
};

/// The row `conversation` gives in the list.
ConversationSummary SummaryOf(const Conversation &conversation);
/// Every conversation's row, in the table's (display) order.
std::vector<ConversationSummary> SummariesOf(const ConversationTable &table);
/// A conversation that the row painters draw exactly as the one `row` was made from:
/// the names, number and contact, and one message standing for the newest (its time,
/// unread when any was); none for a row without messages.
Conversation ConversationForDrawing(const ConversationSummary &row);

}  // namespace zv
