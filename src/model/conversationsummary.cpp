/*
 * Converts conversations to list rows and back. SummaryOf copies the names, number and contact,
 * counts the messages, takes the last one's time and stops scanning at the first unread message.
 * ConversationForDrawing rebuilds from a row a conversation holding one message for the painters.
 */
#include "model/conversationsummary.h"

namespace zv {

ConversationSummary SummaryOf(const Conversation &conversation)
{
    ConversationSummary row;
    row.name = conversation.name;
    row.firstName = conversation.firstName;
    row.lastName = conversation.lastName;
    row.number = conversation.number;
    row.contactId = conversation.contactId;
    row.numberIndex = conversation.numberIndex;
    row.messageCount = conversation.messages.Count();
    // The array's last element is taken as the newest; without messages lastTime stays empty.
    if (row.messageCount > 0)
        row.lastTime = conversation.messages.At(row.messageCount - 1).time;
    for (const TextMessage &m : conversation.messages) {
        if (m.unread != 0) {
            row.unread = true;
            break;
        }
    }
    return row;
}

std::vector<ConversationSummary> SummariesOf(const ConversationTable &table)
{
    std::vector<ConversationSummary> rows;
    // There is one row per conversation, so the vector is allocated only once.
    rows.reserve(size_t(table.Count()));
    for (const Conversation &c : table)
        rows.push_back(SummaryOf(c));
    return rows;
}

Conversation ConversationForDrawing(const ConversationSummary &row)
{
    Conversation c;
    c.name = row.name;
    c.firstName = row.firstName;
    c.lastName = row.lastName;
    c.number = row.number;
    c.contactId = row.contactId;
    c.numberIndex = row.numberIndex;
    if (row.messageCount > 0) {
        TextMessage newest;
        newest.time = row.lastTime;
        // Any nonzero unread value is reduced to 1, since the row keeps only whether something was
        // unread.
        newest.unread = row.unread ? 1 : 0;
        // A copy holds exactly its one message: appending in place would set room aside
        // for a growing conversation, and a long list keeps a thousand of these.
        MessageArray one;
        one.Append(newest);
        c.messages = one;
    }
    return c;
}

}  // namespace zv
