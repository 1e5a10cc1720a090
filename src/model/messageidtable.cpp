#include "model/messageidtable.h"

namespace zv {

int MessageIdTable::Append(const QByteArray &entryId)
{
    return m_ids.Append(StoreEntryId{entryId, 0});
}

}  // namespace zv
