/*
 * Serves one folder row of the store database: its properties, a contents table of its messages,
 * opening messages by entry identifier, and creating, deleting and moving them. Each method first
 * asks m_core->Check for a planned fault. Reads hold the core's lock over one query. Each change
 * runs in a StoreChange that checks Began first and Commit last, and returns before Commit on any
 * failure.
 */
#include "platform/mapi/mapifolder.h"
#include "platform/mapi/storechange.h"

namespace zv::mapi {

namespace {

// Contents table columns, each a tag and an SQL expression. PR_OBJECT_TYPE maps to the literal
// "5", so each row carries that constant.
const TableColumn kContentsColumns[] = {
    {PR_ENTRYID, "entry"},
    {PR_MESSAGE_CLASS, "message_class"},
    {PR_SUBJECT, "subject"},
    {PR_SENDER_NAME, "sender_name"},
    {PR_SENDER_EMAIL_ADDRESS, "sender_address"},
    {PR_MESSAGE_DELIVERY_TIME, "delivery_time"},
    {PR_LAST_MODIFICATION_TIME, "modification_time"},
    {PR_MESSAGE_FLAGS, "flags"},
    {PR_MSG_STATUS, "msg_status"},
    {PR_OBJECT_TYPE, "5"},
};

}  // namespace

MapiFolder *MapiFolder::Create(CorePtr core, int64_t storeId, int64_t folderId, QByteArray entry)
{
    return new MapiFolder(std::move(core), storeId, folderId, std::move(entry));
}

MapiFolder::MapiFolder(CorePtr core, int64_t storeId, int64_t folderId, QByteArray entry)
    : m_core(std::move(core))
    , m_storeId(storeId)
    , m_folderId(folderId)
    , m_entry(std::move(entry))
{
}

void *MapiFolder::Cast(const Guid &iid)
{
    // Answers this object for the folder, container and property interfaces, and null for any
    // other.
    return iid == IID_IMAPIFolder || iid == IID_IMAPIContainer || iid == IID_IMAPIProp ? this : nullptr;
}

Result MapiFolder::GetProps(const TagArray &tags, uint32_t, Row *values)
{
    if (!values)
        return E_INVALIDARG;
    values->clear();
    if (const Result r = m_core->Check("Folder", "GetProps"); r != S_OK)
        return r;
    std::lock_guard guard(m_core->lock);
    SqlStatement q = m_core->db->Prepare(
        "SELECT name, (SELECT COUNT(*) FROM messages WHERE folder_id = folders.id) FROM folders WHERE id = ?");
    q.Bind(1, m_folderId);
    if (!q.Next())
        return MAPI_E_NOT_FOUND;
    // An empty request means these four properties, in this order.
    const TagArray wanted = tags.empty()
        ? TagArray{PR_ENTRYID, PR_OBJECT_TYPE, PR_DISPLAY_NAME, PR_CONTENT_COUNT} : tags;
    bool missing = false;
    // One value per requested tag, in request order. An unknown tag gets an error value in its
    // slot and makes the result MAPI_W_ERRORS_RETURNED, so {PR_SUBJECT, PR_DISPLAY_NAME} yields an
    // error and then the name.
    for (const uint32_t tag : wanted) {
        switch (tag) {
        case PR_ENTRYID: values->push_back(PropBinary(tag, m_entry)); break;
        case PR_OBJECT_TYPE: values->push_back(PropLong(tag, MAPI_FOLDER)); break;
        case PR_DISPLAY_NAME: values->push_back(PropString(tag, q.Text(0))); break;
        // The count comes from the COUNT(*) subquery and is narrowed to 32 bits.
        case PR_CONTENT_COUNT: values->push_back(PropLong(tag, static_cast<int32_t>(q.Int(1)))); break;
        default:
            values->push_back(PropError(tag));
            missing = true;
        }
    }
    return missing ? MAPI_W_ERRORS_RETURNED : S_OK;
}

Result MapiFolder::GetContentsTable(uint32_t, MapiTable **table)
{
    if (!table)
        return E_INVALIDARG;
    *table = nullptr;
    if (const Result r = m_core->Check("Folder", "GetContentsTable"); r != S_OK)
        return r;
    // The table is only described here. Its from clause keeps a placeholder that is filled from
    // parameter, so the table lists just this folder's messages.
    TableSource source;
    source.faultKind = "ContentsTable";
    source.from = "FROM messages WHERE folder_id = ?";
    source.hasParameter = true;
    source.parameter = m_folderId;
    source.columns = kContentsColumns;
    source.columnCount = static_cast<int>(std::size(kContentsColumns));
    source.streamed = true;
    source.messageId = "id";
    *table = MapiTable::Create(m_core, source);
    return S_OK;
}

Result MapiFolder::OpenEntry(const QByteArray &entryId, const Guid *, uint32_t, uint32_t *objectType,
                             MapiMessage **message)
{
    if (!message)
        return E_INVALIDARG;
    *message = nullptr;
    if (const Result r = m_core->Check("Folder", "OpenEntry"); r != S_OK)
        return r;
    std::lock_guard guard(m_core->lock);
    int64_t messageId = 0;
    bool found = false;
    const StoreCore::AnsweredMessage &answered = m_core->lastAnswered;
    // When the entry is the one the core last answered, its id is checked again against the entry
    // and this store. A record that no longer matches falls through to the lookup below.
    if (answered.id != 0 && answered.entry == entryId) {
        SqlStatement q = m_core->db->Prepare("SELECT m.id FROM messages m JOIN folders f ON f.id = m.folder_id"
                                             " WHERE m.id = ? AND m.entry = ? AND f.store_id = ?");
        q.Bind(1, answered.id).Bind(2, entryId).Bind(3, m_storeId);
        found = q.Next();
        messageId = found ? q.Int(0) : 0;
    }
    // Looks up the entry in every folder of the store, not only this one.
    if (!found) {
        SqlStatement q = m_core->db->Prepare(
            "SELECT m.id FROM messages m JOIN folders f ON f.id = m.folder_id WHERE m.entry = ? AND f.store_id = ?");
        q.Bind(1, entryId).Bind(2, m_storeId);
        if (!q.Next())
            return MAPI_E_NOT_FOUND;
        messageId = q.Int(0);
    }
    *message = MapiMessage::Create(m_core, m_storeId, messageId, entryId);
    if (objectType)
        *objectType = MAPI_MESSAGE;
    return S_OK;
}

Result MapiFolder::CreateMessage(const Guid *, uint32_t, MapiMessage **message)
{
    if (!message)
        return E_INVALIDARG;
    *message = nullptr;
    if (const Result r = m_core->Check("Folder", "CreateMessage"); r != S_OK)
        return r;
    StoreChange change(*m_core);
    if (!change.Began())
        return E_FAIL;
    StoreDatabase &db = change.Db();
    StoredMessage empty;
    empty.flags = MSGFLAG_UNSENT;
    QByteArray entry;
    // InsertMessage writes the row and fills entry; if it fails, the answer is MAPI_E_NOT_FOUND.
    if (!db.InsertMessage(m_folderId, empty, &entry))
        return MAPI_E_NOT_FOUND;
    int64_t messageId = 0;
    {
        // The id is read back inside the transaction, so the object made after Commit names that
        // row.
        SqlStatement q = db.Prepare("SELECT id FROM messages WHERE entry = ?");
        q.Bind(1, entry);
        if (!q.Next())
            return E_FAIL;
        messageId = q.Int(0);
    }
    if (!change.Commit())
        return E_FAIL;
    *message = MapiMessage::Create(m_core, m_storeId, messageId, entry);
    return S_OK;
}

Result MapiFolder::DeleteMessages(const std::vector<QByteArray> &entryIds, uint32_t, void *, uint32_t)
{
    if (const Result r = m_core->Check("Folder", "DeleteMessages"); r != S_OK)
        return r;
    if (entryIds.empty())
        return S_OK;
    StoreChange change(*m_core);
    if (!change.Began())
        return E_FAIL;
    StoreDatabase &db = change.Db();
    size_t deleted = 0;
    for (const QByteArray &entry : entryIds) {
        // The folder_id condition leaves other folders' messages alone; their entries count as not
        // found.
        SqlStatement q = db.Prepare("DELETE FROM messages WHERE entry = ? AND folder_id = ?");
        q.Bind(1, entry).Bind(2, m_folderId);
        if (!q.Run())
            return E_FAIL;
        // No change means the entry was not here. This includes a repeated entry that was already
        // deleted earlier in the list.
        if (db.Changes() == 0)
            continue;
        ++deleted;
        // Writes one deletion report per removed message, with this folder as parent, in the same
        // transaction.
        if (!db.LogChange(m_storeId, fnevObjectDeleted, MAPI_MESSAGE, entry, m_entry))
            return E_FAIL;
    }
    if (deleted == 0)
        return MAPI_E_NOT_FOUND;
    if (!change.Commit())
        return E_FAIL;
    // Three entries of which two were here gives MAPI_W_PARTIAL_COMPLETION. When none were here,
    // MAPI_E_NOT_FOUND was returned above without committing.
    return deleted == entryIds.size() ? S_OK : MAPI_W_PARTIAL_COMPLETION;
}

Result MapiFolder::CopyMessages(const std::vector<QByteArray> &entryIds, MapiFolder *destination,
                                uint32_t flags)
{
    if (const Result r = m_core->Check("Folder", "CopyMessages"); r != S_OK)
        return r;
    // A null destination, or one in another store, is rejected before any change.
    if (!destination || destination->m_storeId != m_storeId)
        return E_INVALIDARG;
    // Only moving is done; without MESSAGE_MOVE this answers MAPI_E_NO_SUPPORT.
    if ((flags & MESSAGE_MOVE) == 0)
        return MAPI_E_NO_SUPPORT;
    if (entryIds.empty())
        return S_OK;
    StoreChange change(*m_core);
    if (!change.Began())
        return E_FAIL;
    StoreDatabase &db = change.Db();
    size_t moved = 0;
    for (const QByteArray &entry : entryIds) {
        SqlStatement q = db.Prepare(
            "UPDATE messages SET folder_id = ?, modification_time = ? WHERE entry = ? AND folder_id = ?");
        // The row keeps its entry identifier; only its folder and modification time change.
        q.Bind(1, destination->m_folderId).Bind(2, FileTimeNow()).Bind(3, entry).Bind(4, m_folderId);
        if (!q.Run())
            return E_FAIL;
        if (db.Changes() == 0)
            continue;
        ++moved;
        // The report names the destination as the new parent and this folder as the old one.
        if (!db.LogChange(m_storeId, fnevObjectMoved, MAPI_MESSAGE, entry, destination->m_entry, m_entry))
            return E_FAIL;
    }
    if (moved == 0)
        return MAPI_E_NOT_FOUND;
    if (!change.Commit())
        return E_FAIL;
    return moved == entryIds.size() ? S_OK : MAPI_W_PARTIAL_COMPLETION;
}

}  // namespace zv::mapi
