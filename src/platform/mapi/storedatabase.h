#pragma once
// messages.db: one SQLite connection with the store's schema, shared by every object of
// one session (and used by one call at a time, under StoreCore::lock).
//
// Design notes
// 1. Every change is one IMMEDIATE transaction that also appends its report to the
//    `changes` table, so a report exists exactly when its change does, whichever
//    process made it, and a process killed mid-change leaves neither.
// 2. Reports are numbered by `changes.seq`; readers deliver them in that order.
// 3. Entry identifiers are 20 opaque bytes (4 flag bytes, 16 random bytes), stable
//    across moves: a message keeps its identifier from Drafts to Sent Items.
// 4. The file is opened, checked and migrated by DeviceDatabase (platform/core): private
//    to the user, refused when it is not a message store, schema changes as numbered
//    steps (kSteps in the .cpp).
// 5. The device's messaging system (platform/messaging) keeps its own state beside the
//    messages: `outbox_state` (waiting or failed, attempts, the reason) and
//    `transmissions` (recipients already handed to the network). Both go with the
//    message when it is deleted (foreign keys with ON DELETE CASCADE).
// 6. The modem bridge (platform/modem) keeps `modem_received` (one row per message
//    taken from a modem, so none is stored twice), `modem_sent` (one row per text
//    a modem sent), `modem_data` (data messages, which are no texts) and
//    `unmatched_reports` (delivery reports that found no sent text yet).
// 7. `deliveries` holds, per recipient of a sent message, the delivery report asked for
//    and what it said: written by the messaging system (the request) and the modem
//    bridge (the report), read through deliveryrecord.h. It goes with its recipient.
#include "platform/core/devicedatabase.h"
#include "platform/core/result.h"
#include "platform/core/sqlstatement.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace zv::mapi {

/// What a folder is for in its store.
enum FolderRole : int32_t {
    ROLE_INBOX = 1,
    ROLE_OUTBOX = 2,
    ROLE_SENT_ITEMS = 3,
    ROLE_DRAFTS = 4,
};

struct StoredRecipient {
    int32_t type = 1;      // PR_RECIPIENT_TYPE (MAPI_TO)
    QString addrType;      // PR_ADDRTYPE, e.g. "SMS"; null for none
    QString address;       // PR_EMAIL_ADDRESS; null for none
    QString displayName;   // PR_DISPLAY_NAME; null for none
};

struct StoredMessage {
    QString subject;        // PR_SUBJECT (the text); null for none
    QString senderName;     // PR_SENDER_NAME; null for none
    QString senderAddress;  // PR_SENDER_EMAIL_ADDRESS; null for none
    int64_t deliveryTime = 0;      // PR_MESSAGE_DELIVERY_TIME in file time; 0 for none
    int64_t modificationTime = 0;  // PR_LAST_MODIFICATION_TIME; 0 means "now"
    int32_t flags = 0;             // PR_MESSAGE_FLAGS
    int64_t msgStatus = -1;        // PR_MSG_STATUS; -1 for none
    QString messageClass;          // PR_MESSAGE_CLASS; null for none
    std::vector<StoredRecipient> recipients;  // in order
};

class StoreDatabase {
public:
    /// Opens messages.db at `path` in `mode` (Create: a missing file is made with mode
    /// 0600 and the default stores; only a new device does that). E_FAIL when the file
    /// is missing (Existing), cannot be opened, holds nothing, is not a message store
    /// (another program's file) or has a newer schema. A refused file is left as it was;
    /// one that cannot be written opens read-only (ReadOnly()).
    static Result Open(const QString &path, DeviceDatabase::Mode mode, std::unique_ptr<StoreDatabase> *out);
    ~StoreDatabase() = default;

    /// A cached prepared statement for `sql` (fixed text); invalid on a syntax error.
    SqlStatement Prepare(const QByteArray &sql) { return m_db->Prepare(sql); }
    /// A statement of its own for `sql`, which the caller finalizes; null on an error.
    ::sqlite3_stmt *PrepareOwn(const QByteArray &sql) { return m_db->PrepareOwn(sql); }
    /// Finalizes a statement made by PrepareOwn (null is ignored).
    static void Finalize(::sqlite3_stmt *statement) { DeviceDatabase::Finalize(statement); }
    /// Runs SQL text without parameters; false on an error.
    bool Exec(const char *sql) { return m_db->Exec(sql); }
    /// BEGIN IMMEDIATE; false when the database is busy beyond the timeout or failing.
    bool Begin() { return m_db->Begin(); }
    /// COMMIT; false (and rolled back) on an error.
    bool Commit() { return m_db->Commit(); }
    /// ROLLBACK, ignoring errors.
    void Rollback() { m_db->Rollback(); }
    /// Rows changed by the last statement.
    int Changes() const { return m_db->Changes(); }
    /// The path of the file.
    QString Path() const { return m_db->Path(); }
    /// True when the store can only be read (a read-only device): every change fails.
    bool ReadOnly() const { return m_db->ReadOnly(); }
    /// The connection itself (for a DatabaseTransaction).
    DeviceDatabase &Connection() { return *m_db; }

    /// A new random entry identifier.
    static QByteArray NewEntryId();
    /// The number of the newest report; 0 when there is none.
    int64_t LastChange();
    /// Appends a report of a change (inside the caller's transaction).
    bool LogChange(int64_t storeId, uint32_t event, uint32_t objectType, const QByteArray &entry,
                   const QByteArray &parent, const QByteArray &oldParent = QByteArray());
    /// Adds a store named `name` at the end of the table with its four folders.
    bool AddStore(const QString &name);
    /// Inserts a message with its recipients into the folder and logs its creation
    /// (inside the caller's transaction); false on an error.
    bool InsertMessage(int64_t folderId, const StoredMessage &message, QByteArray *entry);
    /// The store a folder belongs to; 0 when there is no such folder.
    int64_t StoreOfFolder(int64_t folderId);
    /// The folder of `role` in a store: its row id and entry; 0 when missing.
    int64_t FolderOfRole(int64_t storeId, int32_t role, QByteArray *entry = nullptr);
    /// The entry identifier of a folder; null when missing.
    QByteArray FolderEntry(int64_t folderId);

private:
    explicit StoreDatabase(std::unique_ptr<DeviceDatabase> db) : m_db(std::move(db)) {}

    std::unique_ptr<DeviceDatabase> m_db;  // the connection, opened the device's one way
};

/// What messages.db is, for opening it: its application id, tables and steps.
const DatabaseKind &StoreDatabaseKind();

/// Holds an IMMEDIATE transaction on the store for a scope: rolled back unless committed.
class StoreTransaction : public DatabaseTransaction {
public:
    explicit StoreTransaction(StoreDatabase &db) : DatabaseTransaction(db.Connection()) {}
};

/// File time of the current moment.
int64_t FileTimeNow();

}  // namespace zv::mapi
