#pragma once
// The entry identifiers of the folders read by the last full load, in load order.
#include "model/growablearray.h"
#include "model/storeentryid.h"

namespace zv {

class FolderIdTable {
public:
    /// Appends a copy of a folder identifier with its FolderKind.
    void Append(const QByteArray &entryId, int32_t folderKind);
    /// Forgets every folder.
    void Clear() { m_ids.Clear(); }
    /// Number of folders.
    int Count() const { return m_ids.Count(); }
    /// The entry at `index`; an empty record outside the table.
    StoreEntryId Get(int index) const { return m_ids.Get(index); }
    /// The FolderKind of the folder with these identifier bytes; 0 when not held.
    int32_t FindKind(const QByteArray &entryId) const;

private:
    GrowableArray<StoreEntryId> m_ids;
};

}  // namespace zv
