#pragma once
// The "Delivered:" time of the single-message screen: when the network reported the
// sent message on show delivered to every recipient. Read from the store when a
// message is first painted on a visit of the screen and kept until the screen is left
// (Forget), so that painting never waits for the store twice for one message.
#include "model/systemtime.h"

#include <QByteArray>

namespace zv {

struct ModelTables;

namespace mapi {
struct MapiEnvironment;
}

class DeliveredTimes {
public:
    /// The local time message `selected` of the current conversation was delivered,
    /// read from the store of `env`; an empty time for a message that is not a sent
    /// one, when no report said so (yet), without `env`, and when the store cannot be read.
    SystemTime ForSelected(ModelTables &model, int selected, const mapi::MapiEnvironment *env);
    /// Drops what was read: the next visit reads the store again.
    void Forget() { m_entry.clear(); }

private:
    QByteArray m_entry;  // the message last read; empty when none
    SystemTime m_time;   // its delivered time; empty when none
};

}  // namespace zv
