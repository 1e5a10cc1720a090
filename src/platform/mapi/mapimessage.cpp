/*
 * Serves one message row: its properties, a recipient table, editing recipients, and submitting it
 * to the messaging system's queue. Stored properties map to columns of messages through
 * kMessageColumns, which both GetProps and SetProps use; its first three entries are computed, not
 * stored. Reads hold the core's lock. Each change runs in its own StoreChange and returns before
 * Commit on any failure, and Exists is checked inside that change so a deleted message answers
 * MAPI_E_NOT_FOUND. Each public method first asks m_core->Check for a planned fault.
 */
#include "platform/mapi/mapimessage.h"
#include "platform/mapi/storechange.h"

namespace zv::mapi {

namespace {

// Where each stored property lives; the order is that of "every property".
struct MessageColumn {
    uint32_t tag;         // property tag
    const char *column;   // column of the messages table; null for computed ones
};

// Computed entries must stay first, and stored ones must keep the order of the GetProps SELECT.
// GetProps turns a position in this table into a result column by subtracting 3.
const MessageColumn kMessageColumns[] = {
    {PR_ENTRYID, nullptr},
    {PR_PARENT_ENTRYID, nullptr},
    {PR_OBJECT_TYPE, nullptr},
    {PR_MESSAGE_CLASS, "message_class"},
    {PR_SUBJECT, "subject"},
    {PR_SENDER_NAME, "sender_name"},
    {PR_SENDER_EMAIL_ADDRESS, "sender_address"},
    {PR_MESSAGE_DELIVERY_TIME, "delivery_time"},
    {PR_LAST_MODIFICATION_TIME, "modification_time"},
    {PR_MESSAGE_FLAGS, "flags"},
    {PR_MSG_STATUS, "msg_status"},
};

// Recipient table columns. PR_ROWID is the recipients row id, which ModifyRecipients uses to
// remove a row.
const TableColumn kRecipientColumns[] = {
    {PR_ROWID, "id"},
    {PR_RECIPIENT_TYPE, "type"},
    {PR_ADDRTYPE, "addrtype"},
    {PR_EMAIL_ADDRESS, "address"},
    {PR_DISPLAY_NAME, "display_name"},
};

// A linear search that returns null for a tag the store does not keep.
const MessageColumn *FindColumn(uint32_t tag)
{
    for (const MessageColumn &c : kMessageColumns) {
        if (c.tag == tag)
            return &c;
    }
    return nullptr;
}

QString RecipientText(const Row &row, uint32_t tag)
{
    const PropValue *v = FindProp(row, tag);
    return v ? v->str : QString();
}

}  // namespace

MapiMessage *MapiMessage::Create(CorePtr core, int64_t storeId, int64_t messageId, QByteArray entry)
{
    return new MapiMessage(std::move(core), storeId, messageId, std::move(entry));
}

MapiMessage::MapiMessage(CorePtr core, int64_t storeId, int64_t messageId, QByteArray entry)
    : m_core(std::move(core))
    , m_storeId(storeId)
    , m_messageId(messageId)
    , m_entry(std::move(entry))
{
}

void *MapiMessage::Cast(const Guid &iid)
{
    // Answers this object for the message and property interfaces, and null for any other.
    return iid == IID_IMessage || iid == IID_IMAPIProp ? this : nullptr;
}

bool MapiMessage::Exists()
{
    // Uses the core's connection directly and takes no lock; the callers shown call it inside a
    // StoreChange.
    SqlStatement q = m_core->db->Prepare("SELECT 1 FROM messages WHERE id = ?");
    q.Bind(1, m_messageId);
    return q.Next();
}

Result MapiMessage::GetProps(const TagArray &tags, uint32_t, Row *values)
{
    if (!values)
        return E_INVALIDARG;
    values->clear();
    if (const Result r = m_core->Check("Message", "GetProps"); r != S_OK)
        return r;
    std::lock_guard guard(m_core->lock);
    // Columns 0 to 7 follow the stored entries of kMessageColumns. Column 8 is the parent folder's
    // entry, and column 9 is the reason from a failed outbox row, or null otherwise.
    SqlStatement q = m_core->db->Prepare(
        "SELECT m.message_class, m.subject, m.sender_name, m.sender_address, m.delivery_time,"
        " m.modification_time, m.flags, m.msg_status, f.entry,"
        " (SELECT reason FROM outbox_state s WHERE s.message_id = m.id AND s.failed = 1)"
        " FROM messages m JOIN folders f ON f.id = m.folder_id WHERE m.id = ?");
    q.Bind(1, m_messageId);
    if (!q.Next())
        return MAPI_E_NOT_FOUND;
    TagArray wanted = tags;
    // An empty request means every entry of kMessageColumns in table order, which never includes
    // PR_SEND_FAILURE_REASON.
    if (wanted.empty()) {
        for (const MessageColumn &c : kMessageColumns)
            wanted.push_back(c.tag);
    }
    bool missing = false;
    for (const uint32_t tag : wanted) {
        // Kept by the messaging system beside the message, not one of its columns, and
        // so not among "every property".
        if (tag == PR_SEND_FAILURE_REASON) {
            const bool failed = !q.IsNull(9);
            // A message that has not failed gets an error value, and the result becomes the
            // warning.
            values->push_back(failed ? PropString(tag, q.Text(9)) : PropError(tag));
            missing = missing || !failed;
            continue;
        }
        const MessageColumn *c = FindColumn(tag);
        if (!c) {
            values->push_back(PropError(tag));
            missing = true;
            continue;
        }
        if (tag == PR_ENTRYID) {
            values->push_back(PropBinary(tag, m_entry));
            continue;
        }
        if (tag == PR_PARENT_ENTRYID) {
            values->push_back(PropBinary(tag, q.Blob(8)));
            continue;
        }
        if (tag == PR_OBJECT_TYPE) {
            values->push_back(PropLong(tag, MAPI_MESSAGE));
            continue;
        }
        // Example: PR_SUBJECT sits at position 4, so it reads column 1, m.subject. PR_MSG_STATUS
        // sits at position 10 and reads column 7.
        const int column = static_cast<int>(c - kMessageColumns) - 3;
        // A null column is reported as missing rather than as an empty or zero value.
        if (q.IsNull(column)) {
            values->push_back(PropError(tag));
            missing = true;
        } else if (PROP_TYPE(tag) == PT_UNICODE) {
            values->push_back(PropString(tag, q.Text(column)));
        } else if (PROP_TYPE(tag) == PT_SYSTIME) {
            values->push_back(PropTime(tag, q.Int(column)));
        } else {
            // Every remaining type is read as a 32-bit long.
            values->push_back(PropLong(tag, static_cast<int32_t>(q.Int(column))));
        }
    }
    return missing ? MAPI_W_ERRORS_RETURNED : S_OK;
}

Result MapiMessage::SetProps(const Row &values)
{
    if (const Result r = m_core->Check("Message", "SetProps"); r != S_OK)
        return r;
    // All tags are checked before the transaction opens, so one bad tag rejects the whole row and
    // nothing is written.
    for (const PropValue &v : values) {
        if (v.ulPropTag == PR_SEND_FAILURE_REASON)
            return E_ACCESSDENIED;  // the messaging system's to record
        const MessageColumn *c = FindColumn(v.ulPropTag);
        if (!c)
            return E_INVALIDARG;
        if (!c->column)
            return E_ACCESSDENIED;
    }
    StoreChange change(*m_core);
    if (!change.Began())
        return E_FAIL;
    StoreDatabase &db = change.Db();
    // Checked inside the transaction, before any write.
    if (!Exists())
        return MAPI_E_NOT_FOUND;
    bool modificationGiven = false;
    for (const PropValue &v : values) {
        const MessageColumn *c = FindColumn(v.ulPropTag);
        modificationGiven = modificationGiven || v.ulPropTag == PR_LAST_MODIFICATION_TIME;
        // The column name comes from the fixed table above, never from the caller.
        SqlStatement q = db.Prepare(QByteArray("UPDATE messages SET ") + c->column + " = ? WHERE id = ?");
        switch (PROP_TYPE(v.ulPropTag)) {
        case PT_UNICODE: q.Bind(1, v.str); break;
        case PT_SYSTIME: q.Bind(1, v.ft); break;
        default: q.Bind(1, int64_t(v.l)); break;
        }
        q.Bind(2, m_messageId);
        if (!q.Run())
            return E_FAIL;
    }
    // Without an explicit PR_LAST_MODIFICATION_TIME, the row's modification time is set to now.
    if (!modificationGiven) {
        SqlStatement q = db.Prepare("UPDATE messages SET modification_time = ? WHERE id = ?");
        q.Bind(1, FileTimeNow()).Bind(2, m_messageId);
        if (!q.Run())
            return E_FAIL;
    }
    // The parent folder's entry for the report; it stays empty if the lookup finds no row.
    QByteArray parent;
    {
        SqlStatement folder = db.Prepare(
            "SELECT f.entry FROM messages m JOIN folders f ON f.id = m.folder_id WHERE m.id = ?");
        folder.Bind(1, m_messageId);
        if (folder.Next())
            parent = folder.Blob(0);
    }
    if (!db.LogChange(m_storeId, fnevObjectModified, MAPI_MESSAGE, m_entry, parent) || !change.Commit())
        return E_FAIL;
    return S_OK;
}

Result MapiMessage::GetRecipientTable(uint32_t, MapiTable **table)
{
    if (!table)
        return E_INVALIDARG;
    *table = nullptr;
    if (const Result r = m_core->Check("Message", "GetRecipientTable"); r != S_OK)
        return r;
    TableSource source;
    source.faultKind = "RecipientTable";
    source.from = "FROM recipients WHERE message_id = ?";
    source.hasParameter = true;
    source.parameter = m_messageId;
    source.columns = kRecipientColumns;
    source.columnCount = static_cast<int>(std::size(kRecipientColumns));
    // A load opens one recipient table per sent message: their query is built once.
    static const QByteArray query = MapiTable::DefaultQuery(source);
    source.defaultQuery = &query;
    *table = MapiTable::Create(m_core, source);
    return S_OK;
}

Result MapiMessage::ModifyRecipients(uint32_t flags, const RowSet &recipients)
{
    if (const Result r = m_core->Check("Message", "ModifyRecipients"); r != S_OK)
        return r;
    // Only 0, MODRECIP_ADD and MODRECIP_REMOVE are accepted, as whole values rather than combined
    // bits.
    if (flags != 0 && flags != MODRECIP_ADD && flags != MODRECIP_REMOVE)
        return E_INVALIDARG;
    StoreChange change(*m_core);
    if (!change.Began())
        return E_FAIL;
    StoreDatabase &db = change.Db();
    if (!Exists())
        return MAPI_E_NOT_FOUND;
    // Replacing deletes every recipient first, then inserts the given rows as an add would.
    if (flags == 0) {
        SqlStatement q = db.Prepare("DELETE FROM recipients WHERE message_id = ?");
        q.Bind(1, m_messageId);
        if (!q.Run())
            return E_FAIL;
    }
    for (const Row &row : recipients) {
        if (flags == MODRECIP_REMOVE) {
            const PropValue *id = FindProp(row, PR_ROWID);
            // A row without PR_ROWID stops the whole call before Commit.
            if (!id)
                return E_INVALIDARG;
            SqlStatement q = db.Prepare("DELETE FROM recipients WHERE message_id = ? AND id = ?");
            q.Bind(1, m_messageId).Bind(2, int64_t(id->l));
            if (!q.Run())
                return E_FAIL;
            continue;
        }
        // An absent type defaults to MAPI_TO, and absent text properties are stored as empty
        // strings.
        const PropValue *type = FindProp(row, PR_RECIPIENT_TYPE);
        SqlStatement q = db.Prepare(
            "INSERT INTO recipients(message_id, type, addrtype, address, display_name) VALUES(?, ?, ?, ?, ?)");
        q.Bind(1, m_messageId).Bind(2, int64_t(type ? type->l : int32_t(MAPI_TO)))
            .Bind(3, RecipientText(row, PR_ADDRTYPE)).Bind(4, RecipientText(row, PR_EMAIL_ADDRESS))
            .Bind(5, RecipientText(row, PR_DISPLAY_NAME));
        if (!q.Run())
            return E_FAIL;
    }
    return change.Commit() ? S_OK : E_FAIL;
}

Result MapiMessage::SubmitMessage(uint32_t)
{
    if (const Result r = m_core->Check("Message", "SubmitMessage"); r != S_OK)
        return r;
    StoreChange change(*m_core);
    if (!change.Began())
        return E_FAIL;
    StoreDatabase &db = change.Db();
    // The flag is OR-ed in, so other flags are kept. Submitting twice sets the flag once but
    // queues two submission rows.
    SqlStatement q = db.Prepare("UPDATE messages SET flags = flags | ? WHERE id = ?");
    q.Bind(1, int64_t(MSGFLAG_SUBMIT)).Bind(2, m_messageId);
    if (!q.Run())
        return E_FAIL;
    // Checked after the UPDATE: an update of a deleted row changes nothing, and this returns
    // before Commit.
    if (!Exists())
        return MAPI_E_NOT_FOUND;
    SqlStatement record = db.Prepare("INSERT INTO submissions(message_entry, submitted) VALUES(?, ?)");
    record.Bind(1, m_entry).Bind(2, FileTimeNow());
    if (!record.Run())
        return E_FAIL;
    return change.Commit() ? S_OK : E_FAIL;
}

}  // namespace zv::mapi
