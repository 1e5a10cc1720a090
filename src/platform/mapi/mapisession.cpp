/*
 * Serves a logged-on session over a shared StoreCore: a stores table, opening a store by entry
 * identifier, and comparing identifiers. Each method first asks m_core->Check for a planned fault,
 * and the objects it opens receive the same core.
 */
#include "platform/mapi/mapisession.h"

namespace zv::mapi {

namespace {

// The default columns, in the order a table that was given none answers them.
const TableColumn kStoreColumns[] = {
    {PR_ENTRYID, "entry"},
    {PR_DISPLAY_NAME, "name"},
    {PR_OBJECT_TYPE, "1"},
};

}  // namespace

MapiSession *MapiSession::Create(CorePtr core)
{
    return new MapiSession(std::move(core));
}

MapiSession::MapiSession(CorePtr core)
    : m_core(std::move(core))
{
}

void *MapiSession::Cast(const Guid &iid)
{
    // Only the session interface answers this object.
    return iid == IID_IMAPISession ? this : nullptr;
}

Result MapiSession::GetMsgStoresTable(uint32_t, MapiTable **table)
{
    if (!table)
        return E_INVALIDARG;
    *table = nullptr;
    if (const Result r = m_core->Check("Session", "GetMsgStoresTable"); r != S_OK)
        return r;
    TableSource source;
    source.faultKind = "StoresTable";
    source.from = "FROM stores";
    source.columns = kStoreColumns;
    source.columnCount = static_cast<int>(std::size(kStoreColumns));
    // The from clause has no placeholder, so no parameter is set; tieBreak gives "position, id" as
    // the ordering columns.
    source.tieBreak = "position, id";
    *table = MapiTable::Create(m_core, source);
    return S_OK;
}

Result MapiSession::OpenMsgStore(uintptr_t, const QByteArray &entryId, const Guid *, uint32_t,
                                 MsgStore **store)
{
    if (!store)
        return E_INVALIDARG;
    *store = nullptr;
    if (const Result r = m_core->Check("Session", "OpenMsgStore"); r != S_OK)
        return r;
    std::lock_guard guard(m_core->lock);
    // Only the entry identifier is matched; the store's row id is passed to the new MsgStore.
    SqlStatement q = m_core->db->Prepare("SELECT id FROM stores WHERE entry = ?");
    q.Bind(1, entryId);
    if (!q.Next())
        return MAPI_E_NOT_FOUND;
    *store = MsgStore::Create(m_core, q.Int(0), entryId);
    return S_OK;
}

Result MapiSession::CompareEntryIDs(const QByteArray &first, const QByteArray &second, uint32_t,
                                    uint32_t *equal)
{
    if (!equal)
        return E_INVALIDARG;
    *equal = 0;
    if (const Result r = m_core->Check("Session", "CompareEntryIDs"); r != S_OK)
        return r;
    *equal = !first.isEmpty() && first == second ? 1 : 0;
    return S_OK;
}

}  // namespace zv::mapi
