#pragma once
// The conversation model: the three tables and the one model lock that guards them
// and the few flags shared with the store. The program makes one at start-up and
// hands it to every subsystem that needs it; tests make their own.
#include "model/conversationtable.h"
#include "model/folderidtable.h"
#include "model/messageidtable.h"

#include <mutex>

namespace zv {

struct ModelTables {
    ConversationTable conversations;  // all conversations in display order
    MessageIdTable messageIds;        // entry ids of every message record made (only grows)
    FolderIdTable folderIds;          // folders read by the last full load
    mutable std::recursive_mutex lock; // the model lock: held around every read-modify-write
};

using ModelLock = std::lock_guard<std::recursive_mutex>;

}  // namespace zv
