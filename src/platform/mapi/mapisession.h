#pragma once
// A logged-on session: the table of stores, opening a store, comparing identifiers.
// Made by MAPILogonEx; every object opened through it shares its connection.
#include "platform/mapi/mapitable.h"
#include "platform/mapi/mapiunknown.h"
#include "platform/mapi/msgstore.h"
#include "platform/mapi/storecore.h"

namespace zv::mapi {

class MapiSession : public MapiUnknown {
public:
    /// A session over an opened core, with one reference.
    static MapiSession *Create(CorePtr core);

    /// One row per store, in the store table's order, with PR_ENTRYID, PR_DISPLAY_NAME
    /// and PR_OBJECT_TYPE unless SetColumns says otherwise.
    Result GetMsgStoresTable(uint32_t flags, MapiTable **table);
    /// Opens the store with that entry identifier; MAPI_E_NOT_FOUND when none has it.
    Result OpenMsgStore(uintptr_t uiParam, const QByteArray &entryId, const Guid *iid,
                        uint32_t flags, MsgStore **store);
    /// `*equal` is 1 when both identifiers name the same object, else 0; E_INVALIDARG
    /// for a null out parameter.
    Result CompareEntryIDs(const QByteArray &first, const QByteArray &second, uint32_t flags,
                           uint32_t *equal);
    /// The shared state (for the device-side helpers of this layer).
    const CorePtr &Core() const { return m_core; }

protected:
    void *Cast(const Guid &iid) override;

private:
    explicit MapiSession(CorePtr core);

    CorePtr m_core;
};

}  // namespace zv::mapi
