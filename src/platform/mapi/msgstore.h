#pragma once
// One message store: its folders by role, opening folders and messages by entry
// identifier, and registering advise sinks for its change reports.
#include "platform/mapi/mapiadvisesink.h"
#include "platform/mapi/mapiunknown.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/storecore.h"

namespace zv::mapi {

class MsgStore : public MapiUnknown {
public:
    /// A store object for row `storeId` with one reference.
    static MsgStore *Create(CorePtr core, int64_t storeId, QByteArray entry);

    /// The receive folder (Inbox) for any message class; MAPI_E_NOT_FOUND when the
    /// store has none.
    Result GetReceiveFolder(const QString &messageClass, uint32_t flags, QByteArray *entryId);
    /// PR_ENTRYID, PR_DISPLAY_NAME, PR_OBJECT_TYPE, PR_IPM_OUTBOX_ENTRYID,
    /// PR_IPM_SENTMAIL_ENTRYID and PR_DRAFTS_ENTRYID (0x81040102); a folder the store
    /// lacks and any other tag come back as error values with MAPI_W_ERRORS_RETURNED.
    Result GetProps(const TagArray &tags, uint32_t flags, Row *values);
    /// Opens a folder or message of this store: `object` receives it with one reference
    /// (use QueryInterface or the object type to reach its interface). MAPI_E_NOT_FOUND
    /// when nothing of this store has that identifier.
    Result OpenEntry(const QByteArray &entryId, const Guid *iid, uint32_t flags,
                     uint32_t *objectType, MapiUnknown **object);
    /// Registers `sink` (a reference is added) for the events of `eventMask` on the
    /// whole store (empty `entryId`) or one object; reports come on the store's own
    /// thread, for changes of every process, committed after this call.
    Result Advise(const QByteArray &entryId, uint32_t eventMask, IMapiAdviseSink *sink,
                  uint32_t *connection);
    /// Ends a registration; MAPI_E_NOT_FOUND for an unknown connection number.
    Result Unadvise(uint32_t connection);
    /// The store's entry identifier.
    QByteArray EntryId() const { return m_entry; }

protected:
    void *Cast(const Guid &iid) override;

private:
    MsgStore(CorePtr core, int64_t storeId, QByteArray entry);

    CorePtr m_core;
    int64_t m_storeId;   // its row in stores
    QByteArray m_entry;  // its entry identifier
};

}  // namespace zv::mapi
