/*
 * Builds a conversation of `count` messages in memory by cycling six fixed bodies, with direction
 * and timestamp fields all derived from the message index.
 */
#include "bigconversation.h"

namespace zvbench {

using namespace zv;

Conversation BigConversation(int count)
{
    static const char *const kBodies[] = {
        "Are we still on for lunch tomorrow? :)",
        "Yes! 12:30 at the usual place (y)",
        "Great. Can you bring the report? It is on www.example.com/reports?id=7",
        "Sure, I will print it tonight. Call me on 555-0123 4567 if anything changes, or mail "
        "anna.l@example.org. I will be home after seven, so any time after that works for me.",
        "lol ok",
        "Running 10 minutes late :( traffic on the bridge is terrible again, sorry! See you soon, "
        "order for me if the waiter comes: the soup of the day and a sparkling water please.",
    };
    Conversation c;
    c.firstName = QStringLiteral("Anna");
    c.contactId = -1;
    for (int i = 0; i < count; ++i) {
        TextMessage m;
        // Index i takes body i % 6, so message 7 repeats body 1.
        m.body = QString::fromUtf8(kBodies[i % 6]);
        // One message in three is received: indices 0, 3 and 6 are received, and 1, 2, 4 and 5 are
        // sent.
        m.kind = i % 3 == 0 ? MESSAGE_RECEIVED : MESSAGE_SENT;
        // Each date and time field cycles with its own modulus; for i = 30 the derived fields are
        // 7, 3, 6 and 30.
        m.time = SystemTime{2026, uint16_t(1 + i % 12), 0, uint16_t(1 + i % 28), uint16_t(i % 24),
                            uint16_t(i % 60), 0, 0};
        c.messages.Append(m);
    }
    return c;
}

}  // namespace zvbench
