#include "shell/deliveredtimes.h"

#include "model/modeltables.h"
#include "platform/mapi/mapifunctions.h"
#include "platform/mapi/propvalue.h"

namespace zv {

SystemTime DeliveredTimes::ForSelected(ModelTables &model, int selected, const mapi::MapiEnvironment *env)
{
    QByteArray entry;
    {
        ModelLock guard(model.lock);
        const Conversation *conversation = model.CurrentConversationRecord();
        if (!conversation || !conversation->messages.Valid(selected) ||
            conversation->messages.At(selected).kind != MESSAGE_SENT)
            return {};
        entry = model.messageIds.Get(conversation->messages.At(selected).idIndex).bytes;
    }
    if (entry.isEmpty() || !env)
        return {};
    if (entry == m_entry)
        return m_time;
    // A connection of its own to the store, not the session's: a paint never waits
    // for another thread's store operation, and shows no failure box.
    int64_t fileTime = 0;
    m_time = mapi::SmsGetDeliveredTime(*env, entry, &fileTime) == S_OK
                 ? SystemTimeFromDateTime(mapi::DateTimeFromFileTime(fileTime).toLocalTime())
                 : SystemTime{};
    m_entry = entry;
    return m_time;
}

}  // namespace zv
