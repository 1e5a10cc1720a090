/*
 * Keeps folder identifiers with their kinds; FindKind scans in load order, the first equal entry
 * wins, and 0 means none.
 */
#include "model/folderidtable.h"

namespace zv {

void FolderIdTable::Append(const QByteArray &entryId, int32_t folderKind)
{
    m_ids.Append(StoreEntryId{entryId, folderKind});
}

int32_t FolderIdTable::FindKind(const QByteArray &entryId) const
{
    for (const StoreEntryId &id : m_ids) {
        if (id.bytes == entryId)
            return id.kind;
    }
    return 0;
}

}  // namespace zv
