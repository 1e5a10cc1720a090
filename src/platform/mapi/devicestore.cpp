/*
 * Opens messages.db from the device's side and makes the changes that the network and the device's
 * messaging system would make: inserting messages by folder role, replacing the store table,
 * removing a folder. It also lists every folder with its messages, recipients and delivery
 * reports, and reads the recorded submissions. Each change runs inside one StoreTransaction, which
 * is committed only after every step has succeeded. The public Open and Create differ only in the
 * DeviceDatabase mode they pass to the private Open.
 */
#include "platform/mapi/devicestore.h"

#include "platform/mapi/mapidefs.h"

namespace zv::mapi {

Result DeviceStore::Open(const MapiEnvironment &env, std::unique_ptr<DeviceStore> *out)
{
    return Open(env, DeviceDatabase::Mode::Existing, out);
}

Result DeviceStore::Create(const MapiEnvironment &env, std::unique_ptr<DeviceStore> *out)
{
    return Open(env, DeviceDatabase::Mode::Create, out);
}

Result DeviceStore::Open(const MapiEnvironment &env, DeviceDatabase::Mode mode, std::unique_ptr<DeviceStore> *out)
{
    if (!out)
        return E_INVALIDARG;
    // Cleared first, so the caller holds null after any failure below.
    out->reset();
    // The folder is made only where the file is to be made with it.
    if (mode == DeviceDatabase::Mode::Create && !env.device.Ensure())
        return E_FAIL;
    std::unique_ptr<DeviceStore> store(new DeviceStore);
    // The new store reaches `out` only when StoreDatabase::Open answers S_OK; otherwise the local
    // unique_ptr frees it.
    if (const Result r = StoreDatabase::Open(env.device.StorePath(), mode, &store->m_db);
        r != S_OK)
        return r;
    *out = std::move(store);
    return S_OK;
}

int64_t DeviceStore::SmsStoreId()
{
    // Of several stores named SMS, the one with the lowest position wins, then the lowest id. The
    // answer is 0 when no store has that name.
    SqlStatement q = m_db->Prepare("SELECT id FROM stores WHERE name = 'SMS' ORDER BY position, id LIMIT 1");
    return q.Next() ? q.Int(0) : 0;
}

Result DeviceStore::AddMessages(int32_t role, const std::vector<StoredMessage> &messages,
                                std::vector<QByteArray> *entries)
{
    if (entries)
        entries->clear();
    // Each return before Commit leaves this transaction uncommitted.
    StoreTransaction t(*m_db);
    if (!t.Began())
        return E_FAIL;
    const int64_t folder = m_db->FolderOfRole(SmsStoreId(), role);
    if (folder == 0)
        return MAPI_E_NOT_FOUND;
    // Identifiers are collected here and handed to `entries` only after Commit succeeds. The
    // caller therefore never receives identifiers of rows that failed to commit.
    std::vector<QByteArray> made;
    for (const StoredMessage &m : messages) {
        QByteArray entry;
        if (!m_db->InsertMessage(folder, m, &entry))
            return E_FAIL;
        made.push_back(entry);
    }
    if (!t.Commit())
        return E_FAIL;
    if (entries)
        *entries = std::move(made);
    return S_OK;
}

Result DeviceStore::AddMessagesByRole(const std::vector<std::pair<int32_t, StoredMessage>> &messages)
{
    StoreTransaction t(*m_db);
    if (!t.Began())
        return E_FAIL;
    const int64_t store = SmsStoreId();
    // Indexed by the role value itself, so each folder is looked up once for the whole batch.
    int64_t folders[ROLE_DRAFTS + 1] = {};
    for (int32_t role = ROLE_INBOX; role <= ROLE_DRAFTS; ++role)
        folders[role] = m_db->FolderOfRole(store, role);
    for (const auto &[role, message] : messages) {
        // The range test comes before the array access, so an out-of-range role never reads
        // outside `folders`.
        if (role < ROLE_INBOX || role > ROLE_DRAFTS || folders[role] == 0)
            return MAPI_E_NOT_FOUND;
        if (!m_db->InsertMessage(folders[role], message, nullptr))
            return E_FAIL;
    }
    return t.Commit() ? S_OK : E_FAIL;
}

Result DeviceStore::ReplaceStores(const QStringList &names)
{
    StoreTransaction t(*m_db);
    // Rows are deleted children first: recipients, messages, folders, then stores.
    if (!t.Began() || !m_db->Exec("DELETE FROM recipients; DELETE FROM messages; DELETE FROM folders;"
                                  " DELETE FROM stores;"))
        return E_FAIL;
    for (const QString &name : names) {
        if (!m_db->AddStore(name))
            return E_FAIL;
    }
    return t.Commit() ? S_OK : E_FAIL;
}

Result DeviceStore::RemoveFolder(const QString &storeName, int32_t role)
{
    StoreTransaction t(*m_db);
    if (!t.Began())
        return E_FAIL;
    SqlStatement q = m_db->Prepare(
        "DELETE FROM folders WHERE role = ? AND store_id ="
        " (SELECT id FROM stores WHERE name = ? ORDER BY position, id LIMIT 1)");
    q.Bind(1, int64_t(role)).Bind(2, storeName);
    if (!q.Run())
        return E_FAIL;
    // Changes() counts the rows of the DELETE just run. 0 means the store or its folder of that
    // role does not exist, and the transaction is left uncommitted.
    if (m_db->Changes() == 0)
        return MAPI_E_NOT_FOUND;
    return t.Commit() ? S_OK : E_FAIL;
}

Result DeviceStore::List(std::vector<ListedFolder> *folders)
{
    if (!folders)
        return E_INVALIDARG;
    folders->clear();
    // One read transaction for the whole listing: a message that the messaging system
    // moves meanwhile is listed in one folder, never in both or in none.
    if (!m_db->Exec("BEGIN"))
        return E_FAIL;
    // Its destructor issues COMMIT on every way out of List, including the E_FAIL returns.
    struct EndRead {
        StoreDatabase &db;
        ~EndRead() { db.Exec("COMMIT"); }
    } endRead{*m_db};
    // Kept in step with `folders` by index, because ListedFolder has no field for the row id.
    std::vector<int64_t> folderIds;
    {
        SqlStatement q = m_db->Prepare(
            "SELECT s.name, f.name, f.role, f.entry, f.id FROM folders f JOIN stores s ON s.id = f.store_id"
            " ORDER BY s.position, s.id, f.role, f.id");
        bool ok = true;
        while (q.Next(&ok)) {
            ListedFolder f;
            f.storeName = q.Text(0);
            f.folderName = q.Text(1);
            f.role = static_cast<int32_t>(q.Int(2));
            f.entry = q.Blob(3);
            folderIds.push_back(q.Int(4));
            folders->push_back(std::move(f));
        }
        if (!ok)
            return E_FAIL;
    }
    for (size_t index = 0; index < folders->size(); ++index) {
        ListedFolder &f = (*folders)[index];
        const int64_t folderId = folderIds[index];
        // Kept in step with `f.messages` by index, so recipients and deliveries land on the
        // message they belong to.
        std::vector<int64_t> ids;
        {
            SqlStatement q = m_db->Prepare(
                "SELECT id, entry, subject, sender_name, sender_address, delivery_time, modification_time,"
                " flags, msg_status, message_class FROM messages WHERE folder_id = ?"
                " ORDER BY delivery_time DESC, id DESC");
            q.Bind(1, folderId);
            while (q.Next()) {
                ListedMessage m;
                ids.push_back(q.Int(0));
                m.entry = q.Blob(1);
                m.message.subject = q.Text(2);
                m.message.senderName = q.Text(3);
                m.message.senderAddress = q.Text(4);
                m.message.deliveryTime = q.IsNull(5) ? 0 : q.Int(5);
                m.message.modificationTime = q.IsNull(6) ? 0 : q.Int(6);
                m.message.flags = static_cast<int32_t>(q.Int(7));
                // A NULL status reads as -1, matching the default of a RecipientDelivery.
                m.message.msgStatus = q.IsNull(8) ? -1 : q.Int(8);
                m.message.messageClass = q.Text(9);
                f.messages.push_back(std::move(m));
            }
        }
        for (size_t i = 0; i < ids.size(); ++i) {
            SqlStatement q = m_db->Prepare(
                "SELECT type, addrtype, address, display_name FROM recipients WHERE message_id = ? ORDER BY id");
            q.Bind(1, ids[i]);
            while (q.Next()) {
                StoredRecipient r;
                r.type = static_cast<int32_t>(q.Int(0));
                r.addrType = q.Text(1);
                r.address = q.Text(2);
                r.displayName = q.Text(3);
                f.messages[i].message.recipients.push_back(r);
            }
            // One unreadable set of deliveries fails the whole listing, though `folders` keeps the
            // entries filled so far.
            if (!ReadDeliveries(*m_db, ids[i], &f.messages[i].deliveries))
                return E_FAIL;
        }
    }
    return S_OK;
}

Result DeviceStore::Submissions(std::vector<QByteArray> *entries)
{
    if (!entries)
        return E_INVALIDARG;
    entries->clear();
    // Ordered by seq, so entries come out oldest first.
    SqlStatement q = m_db->Prepare("SELECT message_entry FROM submissions ORDER BY seq");
    while (q.Next())
        entries->push_back(q.Blob(0));
    return S_OK;
}

}  // namespace zv::mapi
