/*
 * Serves store-level requests for one store row from the session's database. Each public method
 * runs the session's fault check first and takes the session lock before any query. OpenEntry
 * resolves an identifier among the store's folders first, then among messages in its folders, and
 * hands back a new object with one reference. Advise creates the session's advise hub on first
 * use. Later registrations and Unadvise go through that one hub.
 */
#include "platform/mapi/msgstore.h"

#include "platform/mapi/mapifolder.h"
#include "platform/mapi/mapimessage.h"

namespace zv::mapi {

MsgStore *MsgStore::Create(CorePtr core, int64_t storeId, QByteArray entry)
{
    return new MsgStore(std::move(core), storeId, std::move(entry));
}

MsgStore::MsgStore(CorePtr core, int64_t storeId, QByteArray entry)
    : m_core(std::move(core))
    , m_storeId(storeId)
    , m_entry(std::move(entry))
{
}

void *MsgStore::Cast(const Guid &iid)
{
    return iid == IID_IMsgStore || iid == IID_IMAPIProp ? this : nullptr;
}

Result MsgStore::GetReceiveFolder(const QString &, uint32_t, QByteArray *entryId)
{
    if (!entryId)
        return E_INVALIDARG;
    // The identifier is cleared first, so every failure leaves it empty.
    entryId->clear();
    if (const Result r = m_core->Check("Store", "GetReceiveFolder"); r != S_OK)
        return r;
    std::lock_guard guard(m_core->lock);
    // A nonzero answer from FolderOfRole means the folder exists and `entryId` holds its
    // identifier.
    return m_core->db->FolderOfRole(m_storeId, ROLE_INBOX, entryId) != 0 ? S_OK : MAPI_E_NOT_FOUND;
}

Result MsgStore::GetProps(const TagArray &tags, uint32_t, Row *values)
{
    if (!values)
        return E_INVALIDARG;
    values->clear();
    if (const Result r = m_core->Check("Store", "GetProps"); r != S_OK)
        return r;
    std::lock_guard guard(m_core->lock);
    StoreDatabase &db = *m_core->db;
    QString name;
    {
        SqlStatement q = db.Prepare("SELECT name FROM stores WHERE id = ?");
        q.Bind(1, m_storeId);
        // When the store row is gone, no values come back at all, rather than error values.
        if (!q.Next())
            return MAPI_E_NOT_FOUND;
        name = q.Text(0);
    }
    // An empty tag list asks for the six store properties in this order.
    const TagArray wanted = tags.empty()
        ? TagArray{PR_ENTRYID, PR_OBJECT_TYPE, PR_DISPLAY_NAME, PR_IPM_OUTBOX_ENTRYID,
                   PR_IPM_SENTMAIL_ENTRYID, PR_DRAFTS_ENTRYID}
        : tags;
    bool missing = false;
    // Each folder role is looked up when its tag is asked for. A store without that folder gives
    // an error value and marks the answer partial.
    auto folder = [&](uint32_t tag, int32_t role) {
        QByteArray entry;
        if (db.FolderOfRole(m_storeId, role, &entry) != 0)
            return PropBinary(tag, entry);
        missing = true;
        return PropError(tag);
    };
    for (const uint32_t tag : wanted) {
        switch (tag) {
        case PR_ENTRYID: values->push_back(PropBinary(tag, m_entry)); break;
        case PR_OBJECT_TYPE: values->push_back(PropLong(tag, MAPI_STORE)); break;
        case PR_DISPLAY_NAME: values->push_back(PropString(tag, name)); break;
        case PR_IPM_OUTBOX_ENTRYID: values->push_back(folder(tag, ROLE_OUTBOX)); break;
        case PR_IPM_SENTMAIL_ENTRYID: values->push_back(folder(tag, ROLE_SENT_ITEMS)); break;
        case PR_DRAFTS_ENTRYID: values->push_back(folder(tag, ROLE_DRAFTS)); break;
        default:
            values->push_back(PropError(tag));
            missing = true;
        }
    }
    // Example: tags {PR_DISPLAY_NAME, an unknown tag} give the name and one error value, answered
    // with MAPI_W_ERRORS_RETURNED. values always has one entry per tag.
    return missing ? MAPI_W_ERRORS_RETURNED : S_OK;
}

Result MsgStore::OpenEntry(const QByteArray &entryId, const Guid *, uint32_t, uint32_t *objectType,
                           MapiUnknown **object)
{
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (const Result r = m_core->Check("Store", "OpenEntry"); r != S_OK)
        return r;
    // An empty identifier matches nothing, so the database is not asked.
    if (entryId.isEmpty())
        return MAPI_E_NOT_FOUND;
    std::lock_guard guard(m_core->lock);
    StoreDatabase &db = *m_core->db;
    {
        // Folders are tried first, so an identifier that a folder and a message share opens the
        // folder.
        SqlStatement q = db.Prepare("SELECT id FROM folders WHERE entry = ? AND store_id = ?");
        q.Bind(1, entryId).Bind(2, m_storeId);
        if (q.Next()) {
            MapiFolder *folder = MapiFolder::Create(m_core, m_storeId, q.Int(0), entryId);
            *object = folder;
            if (objectType)
                *objectType = MAPI_FOLDER;
            return S_OK;
        }
    }
    // The join keeps messages of other stores out.
    SqlStatement q = db.Prepare(
        "SELECT m.id FROM messages m JOIN folders f ON f.id = m.folder_id WHERE m.entry = ? AND f.store_id = ?");
    q.Bind(1, entryId).Bind(2, m_storeId);
    if (!q.Next())
        return MAPI_E_NOT_FOUND;
    MapiMessage *message = MapiMessage::Create(m_core, m_storeId, q.Int(0), entryId);
    *object = message;
    if (objectType)
        *objectType = MAPI_MESSAGE;
    return S_OK;
}

Result MsgStore::Advise(const QByteArray &entryId, uint32_t eventMask, IMapiAdviseSink *sink,
                        uint32_t *connection)
{
    // The connection number is zeroed first, so any failure leaves it at 0.
    if (connection)
        *connection = 0;
    if (const Result r = m_core->Check("Store", "Advise"); r != S_OK)
        return r;
    if (!sink || !connection || eventMask == 0)
        return E_INVALIDARG;
    std::lock_guard guard(m_core->lock);
    // The same change mark seeds a new hub and the registration.
    const int64_t now = m_core->db->LastChange();
    if (!m_core->hub)
        m_core->hub = std::make_unique<AdviseHub>(m_core->db->Path(), now);
    *connection = m_core->hub->Advise(m_storeId, entryId, eventMask, sink, now);
    return S_OK;
}

Result MsgStore::Unadvise(uint32_t connection)
{
    if (const Result r = m_core->Check("Store", "Unadvise"); r != S_OK)
        return r;
    std::lock_guard guard(m_core->lock);
    // Without a hub, nothing was ever registered.
    if (!m_core->hub)
        return MAPI_E_NOT_FOUND;
    return m_core->hub->Unadvise(connection);
}

}  // namespace zv::mapi
