#pragma once
// The conversation model: the three tables, the shown conversation, and the one model
// lock that guards them and the few flags shared with the store. The program makes one
// at start-up and hands it to every subsystem that needs it; tests make their own.
//
// The shown conversation is an index into the conversation table, so it moves when
// grouping moves conversations (possibly on another thread than the screens'): it is
// read and written only under the model lock, through CurrentConversation and
// SetCurrentConversation. An operation that needs the same index across several steps
// holds the lock around them.
#include "model/conversationtable.h"
#include "model/folderidtable.h"
#include "model/messageidtable.h"
#include "model/sendfailures.h"
#include "model/sendflags.h"

#include <mutex>

namespace zv {

using ModelLock = std::lock_guard<std::recursive_mutex>;

struct ModelTables {
    ConversationTable conversations;  // all conversations in display order
    MessageIdTable messageIds;        // entry ids of every message record made (only grows)
    FolderIdTable folderIds;          // folders read by the last full load
    SendFlags sending;                // the program's own message being sent; under `lock`
    SendFailures sendFailures;        // why Outbox messages were not sent; under `lock`
    mutable std::recursive_mutex lock; // the model lock: held around every read-modify-write

    /// The index of the conversation the screens show; -1 when none is (also an index
    /// that is no longer in the table: callers check it with ConversationTable::Valid).
    int CurrentConversation() const
    {
        ModelLock guard(lock);
        return m_currentConversation;
    }
    /// The shown conversation's record; null when none is. Hold the lock while using it.
    const Conversation *CurrentConversationRecord() const
    {
        ModelLock guard(lock);
        return conversations.Valid(m_currentConversation) ? &conversations.At(m_currentConversation) : nullptr;
    }
    /// Makes `index` the shown conversation (-1: none).
    void SetCurrentConversation(int index)
    {
        ModelLock guard(lock);
        m_currentConversation = index;
    }

private:
    int m_currentConversation = -1;  // the shown conversation; under `lock`
};

}  // namespace zv
