#pragma once
// One folder of a store: its contents table, the messages in it, creating, deleting
// and moving messages. Each change is one transaction with its report.
#include "platform/mapi/mapimessage.h"
#include "platform/mapi/mapitable.h"
#include "platform/mapi/mapiunknown.h"
#include "platform/mapi/storecore.h"

#include <vector>

namespace zv::mapi {

class MapiFolder : public MapiUnknown {
public:
    /// A folder object for row `folderId` with one reference.
    static MapiFolder *Create(CorePtr core, int64_t storeId, int64_t folderId, QByteArray entry);

    /// PR_ENTRYID, PR_DISPLAY_NAME, PR_CONTENT_COUNT, PR_OBJECT_TYPE; others come back
    /// as error values with MAPI_W_ERRORS_RETURNED. MAPI_E_NOT_FOUND when deleted.
    Result GetProps(const TagArray &tags, uint32_t flags, Row *values);
    /// The folder's messages, one row each, in the order of SortTable (by row id
    /// before any sort).
    Result GetContentsTable(uint32_t flags, MapiTable **table);
    /// Opens a message of this store by entry identifier; MAPI_E_NOT_FOUND when no
    /// message has it. `objectType` (may be null) receives MAPI_MESSAGE.
    Result OpenEntry(const QByteArray &entryId, const Guid *iid, uint32_t flags,
                     uint32_t *objectType, MapiMessage **message);
    /// Makes an empty message here (flags MSGFLAG_UNSENT) at once, reporting it created.
    Result CreateMessage(const Guid *iid, uint32_t flags, MapiMessage **message);
    /// Deletes the listed messages of this folder in one transaction, reporting each.
    /// MAPI_E_NOT_FOUND when none of them is here, MAPI_W_PARTIAL_COMPLETION when
    /// only some are.
    Result DeleteMessages(const std::vector<QByteArray> &entryIds, uint32_t uiParam,
                          void *progress, uint32_t flags);
    /// With MESSAGE_MOVE, moves the listed messages of this folder into `destination`
    /// (of the same store), keeping their identifiers and reporting each move; without
    /// it MAPI_E_NO_SUPPORT. Not-found answers as for DeleteMessages.
    Result CopyMessages(const std::vector<QByteArray> &entryIds, MapiFolder *destination,
                        uint32_t flags);
    /// The folder's entry identifier.
    QByteArray EntryId() const { return m_entry; }

protected:
    void *Cast(const Guid &iid) override;

private:
    MapiFolder(CorePtr core, int64_t storeId, int64_t folderId, QByteArray entry);

    CorePtr m_core;
    int64_t m_storeId;   // the store it belongs to
    int64_t m_folderId;  // its row in folders
    QByteArray m_entry;  // its entry identifier
};

}  // namespace zv::mapi
