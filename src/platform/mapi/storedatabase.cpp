#include "platform/mapi/storedatabase.h"

#include "platform/mapi/mapidefs.h"
#include "platform/mapi/propvalue.h"

#include <QRandomGenerator>

namespace zv::mapi {

// Reports older than this many changes are dropped; a reader that far behind has
// long since lost its place anyway.
static constexpr int64_t kChangesKept = 100000;

static const char *const kSchemaV1 = R"sql(
CREATE TABLE stores(
  id INTEGER PRIMARY KEY,
  entry BLOB NOT NULL UNIQUE,
  name TEXT NOT NULL,
  position INTEGER NOT NULL);
CREATE TABLE folders(
  id INTEGER PRIMARY KEY,
  store_id INTEGER NOT NULL REFERENCES stores(id) ON DELETE CASCADE,
  entry BLOB NOT NULL UNIQUE,
  role INTEGER NOT NULL,
  name TEXT NOT NULL);
CREATE TABLE messages(
  id INTEGER PRIMARY KEY,
  folder_id INTEGER NOT NULL REFERENCES folders(id) ON DELETE CASCADE,
  entry BLOB NOT NULL UNIQUE,
  subject TEXT,
  sender_name TEXT,
  sender_address TEXT,
  delivery_time INTEGER,
  modification_time INTEGER,
  flags INTEGER NOT NULL DEFAULT 0,
  msg_status INTEGER,
  message_class TEXT);
CREATE INDEX messages_by_folder ON messages(folder_id, delivery_time);
CREATE TABLE recipients(
  id INTEGER PRIMARY KEY,
  message_id INTEGER NOT NULL REFERENCES messages(id) ON DELETE CASCADE,
  type INTEGER,
  addrtype TEXT,
  address TEXT,
  display_name TEXT);
CREATE INDEX recipients_by_message ON recipients(message_id);
CREATE TABLE submissions(
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  message_entry BLOB NOT NULL,
  submitted INTEGER NOT NULL);
CREATE TABLE sync_requests(
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  account TEXT NOT NULL,
  flags INTEGER NOT NULL,
  requested INTEGER NOT NULL);
CREATE TABLE changes(
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  store_id INTEGER NOT NULL,
  event INTEGER NOT NULL,
  object_type INTEGER NOT NULL,
  entry BLOB NOT NULL,
  parent BLOB,
  old_parent BLOB);
CREATE TABLE device(
  key TEXT PRIMARY KEY,
  value TEXT);
)sql";

// Version 2: what the messaging system keeps about messages in the Outbox. A row of
// outbox_state exists while a submitted message waits or has failed there; a row of
// transmissions marks a recipient already handed to the network, so that a message
// tried again is not sent twice to the same number. Deleting the message (or its
// recipients) drops both.
static const char *const kSchemaV2 = R"sql(
CREATE TABLE outbox_state(
  message_id INTEGER PRIMARY KEY REFERENCES messages(id) ON DELETE CASCADE,
  attempts INTEGER NOT NULL DEFAULT 0,
  failed INTEGER NOT NULL DEFAULT 0,
  reason TEXT);
CREATE TABLE transmissions(
  recipient_id INTEGER PRIMARY KEY REFERENCES recipients(id) ON DELETE CASCADE,
  transmitted INTEGER NOT NULL);
)sql";

// Version 3: what the modem bridge keeps. A row of modem_received exists for every
// message taken from a modem into the Inbox (its key: a hash of the modem's identity,
// the modem's timestamp, the number and the text), so that a message read again after
// a restart is recognised; it outlives the stored message on purpose, as the modem
// may still hold it. A row of modem_sent counts a text the modem sent.
static const char *const kSchemaV3 = R"sql(
CREATE TABLE modem_received(
  key BLOB PRIMARY KEY,
  modem TEXT NOT NULL,
  message_entry BLOB,
  stored INTEGER NOT NULL);
CREATE TABLE modem_sent(
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  modem TEXT NOT NULL,
  sent INTEGER NOT NULL);
)sql";

// Version 4: what a modem's texts need beyond that.
// - modem_received no longer takes a record's key as unique: two distinct texts may
//   share it (no timestamp, or the same second, number and text). Each record also
//   says which text object it was made from (`run`: the run of ModemManager, `path`:
//   the object's path in that run) and whether the modem deleted that text, so that the
//   same object read again is known and a key alone never merges two texts.
// - modem_data keeps the data messages (8-bit content, such as push notices) taken
//   from a modem: they are no texts and never in a folder.
// - deliveries: a recipient of a sent message whose network was asked for a delivery
//   report, the network's reference for it, and what the report said (outcome 0
//   waiting, 1 delivered, 2 failed; status the network's delivery state; reported when
//   it was delivered or failed). It goes with its recipient.
// - unmatched_reports: a delivery report whose text is not (yet) recorded, kept so that
//   one arriving before its text's record still finds it.
static const char *const kSchemaV4 = R"sql(
CREATE TABLE modem_received_v4(
  id INTEGER PRIMARY KEY,
  key BLOB NOT NULL,
  modem TEXT NOT NULL,
  message_entry BLOB,
  stored INTEGER NOT NULL,
  run TEXT,
  path TEXT,
  deleted INTEGER NOT NULL DEFAULT 0);
INSERT INTO modem_received_v4(key, modem, message_entry, stored)
  SELECT key, modem, message_entry, stored FROM modem_received ORDER BY stored, rowid;
DROP TABLE modem_received;
ALTER TABLE modem_received_v4 RENAME TO modem_received;
CREATE INDEX modem_received_by_key ON modem_received(key);
CREATE INDEX modem_received_by_object ON modem_received(run, path);
CREATE TABLE modem_data(
  id INTEGER PRIMARY KEY,
  modem TEXT NOT NULL,
  number TEXT NOT NULL,
  time INTEGER NOT NULL,
  port INTEGER,
  data BLOB NOT NULL,
  stored INTEGER NOT NULL);
CREATE TABLE deliveries(
  recipient_id INTEGER PRIMARY KEY REFERENCES recipients(id) ON DELETE CASCADE,
  reporter TEXT NOT NULL,
  reference INTEGER NOT NULL,
  requested INTEGER NOT NULL,
  outcome INTEGER NOT NULL DEFAULT 0,
  status INTEGER,
  reported INTEGER);
CREATE INDEX deliveries_by_reference ON deliveries(reporter, reference);
CREATE TABLE unmatched_reports(
  id INTEGER PRIMARY KEY,
  reporter TEXT NOT NULL,
  reference INTEGER NOT NULL,
  number TEXT NOT NULL,
  status INTEGER NOT NULL,
  reported INTEGER NOT NULL,
  received INTEGER NOT NULL,
  UNIQUE(reporter, reference, number, status, reported));
)sql";

// Version 5: what keeps a stored copy of the conversation list honest.
// - list_counters.value goes up with every insert, update and delete of a message, a
//   recipient or a message's Outbox state, by triggers, so every process that writes
//   the store (this program, zvdevice, the modem bridge, the messaging runner, an
//   import) moves it without knowing about the copy. `generation` is drawn once, when
//   the table is made: a store made anew never matches a copy of an older one.
// - list_snapshot holds the copy itself (one row): the stamps it was made under, a
//   checksum and the rows (store/listsnapshot.h reads and writes it). Its own writes
//   move no counter.
static const char *const kSchemaV5 = R"sql(
CREATE TABLE list_counters(
  name TEXT PRIMARY KEY,
  value INTEGER NOT NULL,
  generation INTEGER NOT NULL);
INSERT INTO list_counters(name, value, generation) VALUES('messages', 0, random());
CREATE TABLE list_snapshot(
  id INTEGER PRIMARY KEY CHECK(id = 1),
  stamp TEXT NOT NULL,
  checksum BLOB NOT NULL,
  body BLOB NOT NULL);
CREATE TRIGGER list_count_message_insert AFTER INSERT ON messages
  BEGIN UPDATE list_counters SET value = value + 1 WHERE name = 'messages'; END;
CREATE TRIGGER list_count_message_update AFTER UPDATE ON messages
  BEGIN UPDATE list_counters SET value = value + 1 WHERE name = 'messages'; END;
CREATE TRIGGER list_count_message_delete AFTER DELETE ON messages
  BEGIN UPDATE list_counters SET value = value + 1 WHERE name = 'messages'; END;
CREATE TRIGGER list_count_recipient_insert AFTER INSERT ON recipients
  BEGIN UPDATE list_counters SET value = value + 1 WHERE name = 'messages'; END;
CREATE TRIGGER list_count_recipient_update AFTER UPDATE ON recipients
  BEGIN UPDATE list_counters SET value = value + 1 WHERE name = 'messages'; END;
CREATE TRIGGER list_count_recipient_delete AFTER DELETE ON recipients
  BEGIN UPDATE list_counters SET value = value + 1 WHERE name = 'messages'; END;
CREATE TRIGGER list_count_outbox_insert AFTER INSERT ON outbox_state
  BEGIN UPDATE list_counters SET value = value + 1 WHERE name = 'messages'; END;
CREATE TRIGGER list_count_outbox_update AFTER UPDATE ON outbox_state
  BEGIN UPDATE list_counters SET value = value + 1 WHERE name = 'messages'; END;
CREATE TRIGGER list_count_outbox_delete AFTER DELETE ON outbox_state
  BEGIN UPDATE list_counters SET value = value + 1 WHERE name = 'messages'; END;
)sql";

int64_t FileTimeNow()
{
    return FileTimeFromDateTime(QDateTime::currentDateTimeUtc());
}

// Adds a store named `name` at the end of the table with its four folders.
static bool AddStoreTo(DeviceDatabase &db, const QString &name)
{
    int64_t position = 0;
    {
        SqlStatement q = db.Prepare("SELECT COALESCE(MAX(position) + 1, 0) FROM stores");
        if (!q.Next())
            return false;
        position = q.Int(0);
    }
    SqlStatement add = db.Prepare("INSERT INTO stores(entry, name, position) VALUES(?, ?, ?)");
    add.Bind(1, StoreDatabase::NewEntryId()).Bind(2, name).Bind(3, position);
    if (!add.Run())
        return false;
    const int64_t storeId = db.LastInsertId();
    struct FolderSpec {
        FolderRole role;   // what the folder is for
        const char *name;  // its display name
    };
    static const FolderSpec kFolders[] = {{ROLE_INBOX, "Inbox"}, {ROLE_OUTBOX, "Outbox"},
                                          {ROLE_SENT_ITEMS, "Sent Items"}, {ROLE_DRAFTS, "Drafts"}};
    for (const FolderSpec &f : kFolders) {
        SqlStatement q = db.Prepare("INSERT INTO folders(store_id, entry, role, name) VALUES(?, ?, ?, ?)");
        q.Bind(1, storeId).Bind(2, StoreDatabase::NewEntryId()).Bind(3, int64_t(f.role))
            .Bind(4, QString::fromLatin1(f.name));
        if (!q.Run())
            return false;
    }
    return true;
}

// Version 1: the schema and the two default stores.
static bool MakeVersion1(DeviceDatabase &db)
{
    return db.Exec(kSchemaV1) && AddStoreTo(db, QStringLiteral("E-mail"))
        && AddStoreTo(db, QStringLiteral("SMS"));
}

// Version 2: the messaging system's Outbox state.
static bool MakeVersion2(DeviceDatabase &db)
{
    return db.Exec(kSchemaV2);
}

// Version 3: the modem bridge's record of received and sent messages.
static bool MakeVersion3(DeviceDatabase &db)
{
    return db.Exec(kSchemaV3);
}

// Version 4: modem records that never merge two texts, data messages, delivery reports.
static bool MakeVersion4(DeviceDatabase &db)
{
    return db.Exec(kSchemaV4);
}

// Version 5: the change counter that every writer moves, and the conversation list's copy.
static bool MakeVersion5(DeviceDatabase &db)
{
    return db.Exec(kSchemaV5);
}

static constexpr std::string_view kTables[] = {"stores", "folders", "messages", "recipients",
                                               "submissions", "sync_requests", "changes", "device",
                                               "outbox_state", "transmissions", "modem_received",
                                               "modem_sent", "modem_data", "deliveries",
                                               "unmatched_reports", "list_counters", "list_snapshot"};
static constexpr MigrationStep kSteps[] = {MakeVersion1, MakeVersion2, MakeVersion3, MakeVersion4,
                                           MakeVersion5};

const DatabaseKind &StoreDatabaseKind()
{
    static const DatabaseKind kind{0x5A564D53 /* "ZVMS" */, kTables, kSteps};
    return kind;
}

Result StoreDatabase::Open(const QString &path, DeviceDatabase::Mode mode, std::unique_ptr<StoreDatabase> *out)
{
    if (!out)
        return E_INVALIDARG;
    out->reset();
    std::unique_ptr<DeviceDatabase> db;
    if (const Result r = DeviceDatabase::Open(path, StoreDatabaseKind(), mode, &db);
        r != S_OK)
        return r;
    out->reset(new StoreDatabase(std::move(db)));
    return S_OK;
}

QByteArray StoreDatabase::NewEntryId()
{
    QByteArray id(20, '\0');
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(id.data() + 4),
                                         reinterpret_cast<quint32 *>(id.data() + 20));
    return id;
}

int64_t StoreDatabase::LastChange()
{
    SqlStatement q = Prepare("SELECT COALESCE(MAX(seq), 0) FROM changes");
    return q.Next() ? q.Int(0) : 0;
}

bool StoreDatabase::LogChange(int64_t storeId, uint32_t event, uint32_t objectType,
                              const QByteArray &entry, const QByteArray &parent,
                              const QByteArray &oldParent)
{
    SqlStatement q = Prepare("INSERT INTO changes(store_id, event, object_type, entry, parent, old_parent)"
                             " VALUES(?, ?, ?, ?, ?, ?)");
    q.Bind(1, storeId).Bind(2, int64_t(event)).Bind(3, int64_t(objectType)).Bind(4, entry)
        .Bind(5, parent).Bind(6, oldParent);
    if (!q.Run())
        return false;
    const int64_t seq = m_db->LastInsertId();
    if (seq % 1000 != 0)
        return true;
    SqlStatement prune = Prepare("DELETE FROM changes WHERE seq <= ?");
    prune.Bind(1, seq - kChangesKept);
    return prune.Run();
}

bool StoreDatabase::AddStore(const QString &name)
{
    return AddStoreTo(*m_db, name);
}

bool StoreDatabase::InsertMessage(int64_t folderId, const StoredMessage &m, QByteArray *entry)
{
    const int64_t storeId = StoreOfFolder(folderId);
    if (storeId == 0)
        return false;
    const QByteArray id = NewEntryId();
    SqlStatement q = Prepare(
        "INSERT INTO messages(folder_id, entry, subject, sender_name, sender_address, delivery_time,"
        " modification_time, flags, msg_status, message_class) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    q.Bind(1, folderId).Bind(2, id).Bind(3, m.subject).Bind(4, m.senderName).Bind(5, m.senderAddress);
    if (m.deliveryTime != 0)
        q.Bind(6, m.deliveryTime);
    else
        q.BindNull(6);
    q.Bind(7, m.modificationTime != 0 ? m.modificationTime : FileTimeNow()).Bind(8, int64_t(m.flags));
    if (m.msgStatus >= 0)
        q.Bind(9, m.msgStatus);
    else
        q.BindNull(9);
    q.Bind(10, m.messageClass);
    if (!q.Run())
        return false;
    const int64_t messageId = m_db->LastInsertId();
    for (const StoredRecipient &r : m.recipients) {
        SqlStatement add = Prepare("INSERT INTO recipients(message_id, type, addrtype, address, display_name)"
                                   " VALUES(?, ?, ?, ?, ?)");
        add.Bind(1, messageId).Bind(2, int64_t(r.type)).Bind(3, r.addrType).Bind(4, r.address)
            .Bind(5, r.displayName);
        if (!add.Run())
            return false;
    }
    if (!LogChange(storeId, fnevObjectCreated, MAPI_MESSAGE, id, FolderEntry(folderId)))
        return false;
    if (entry)
        *entry = id;
    return true;
}

int64_t StoreDatabase::StoreOfFolder(int64_t folderId)
{
    SqlStatement q = Prepare("SELECT store_id FROM folders WHERE id = ?");
    q.Bind(1, folderId);
    return q.Next() ? q.Int(0) : 0;
}

int64_t StoreDatabase::FolderOfRole(int64_t storeId, int32_t role, QByteArray *entry)
{
    SqlStatement q = Prepare("SELECT id, entry FROM folders WHERE store_id = ? AND role = ? ORDER BY id LIMIT 1");
    q.Bind(1, storeId).Bind(2, int64_t(role));
    if (!q.Next())
        return 0;
    if (entry)
        *entry = q.Blob(1);
    return q.Int(0);
}

QByteArray StoreDatabase::FolderEntry(int64_t folderId)
{
    SqlStatement q = Prepare("SELECT entry FROM folders WHERE id = ?");
    q.Bind(1, folderId);
    return q.Next() ? q.Blob(0) : QByteArray();
}

}  // namespace zv::mapi
