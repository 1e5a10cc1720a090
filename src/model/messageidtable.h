#pragma once
// The entry identifier of every message record made since start-up. It only grows,
// so a message's idIndex stays valid for the whole run.
#include "model/growablearray.h"
#include "model/storeentryid.h"

namespace zv {

class MessageIdTable {
public:
    /// Appends a copy of the identifier (kind set to 0) and answers its index.
    int Append(const QByteArray &entryId);
    /// The entry at `index`; an empty record outside the table.
    StoreEntryId Get(int index) const { return m_ids.Get(index); }
    /// Number of entries.
    int Count() const { return m_ids.Count(); }

private:
    GrowableArray<StoreEntryId> m_ids;
};

}  // namespace zv
