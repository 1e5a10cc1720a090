#include "platform/core/devicedatabase.h"
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapifunctions.h"
#include "platform/mapi/mapisession.h"
#include "platform/pim/pimconnection.h"
#include "platform/pim/pimvolume.h"
#include "platform/pim/pimvolumewriter.h"
#include "platform/registry/registry.h"
#include "foreignfile.h"
#include "tempdevice.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zv;

namespace {

// Each kind of device file with the way its layer opens it (true: opened).
struct FileKind {
    const char *name;                                    // the file in the device folder
    const DatabaseKind &kind;                            // what the layer says the file is
    std::function<bool(const zvtest::TempDevice &)> open;  // the layer's own open
};

std::vector<FileKind> Kinds()
{
    return {
        {"registry.db", RegistryDatabaseKind(),
         [](const zvtest::TempDevice &d) {
             Registry registry(d.Device().RegistryPath());
             RegKey key;
             const bool created = Succeeded(registry.CreateKey(Hive::CurrentUser, "K", &key));
             EXPECT_EQ(created, registry.IsOpen());
             return registry.IsOpen();
         }},
        {"messages.db", mapi::StoreDatabaseKind(),
         [](const zvtest::TempDevice &d) {
             mapi::MapiEnvironment env{d.Device(), nullptr, {}};
             std::unique_ptr<mapi::DeviceStore> store;  // a new device's store is made; logging on never makes one
             const Result made = mapi::DeviceStore::Create(env, &store);
             mapi::MapiPtr<mapi::MapiSession> session;
             const Result r = mapi::MAPILogonEx(env, 0, {}, {}, 0, session.Receive());
             EXPECT_EQ(made, r);
             return r == S_OK && session;
         }},
        {"pim.vol", PimDatabaseKind(),
         [](const zvtest::TempDevice &d) {
             const QString path = d.Device().VolumePath();
             PimVolumeWriter writer;  // the writer makes a missing volume; mounting never does
             const bool written = writer.Open(path) == S_OK;
             PimVolume volume;
             const bool mounted = volume.Mount(path) == S_OK;
             volume.Unmount();
             EXPECT_EQ(written, mounted);
             return mounted;
         }},
    };
}

// Makes a SQLite file at `path` through `kind` (steps and stamp) and then runs `sql`.
void MakeFile(const QString &path, const DatabaseKind &kind, const char *sql = nullptr)
{
    std::unique_ptr<DeviceDatabase> db;
    ASSERT_EQ(DeviceDatabase::Open(path, kind, DeviceDatabase::Mode::Create, &db), S_OK);
    if (sql) {
        ASSERT_TRUE(db->Exec(sql)) << sql;
    }
}

// A kind with no steps and no id: opens an empty file without touching it.
const DatabaseKind kPlainFile{0, {}, {}};

// The schema, the application id and the version of a file, as one comparable text.
QString Dump(const QString &path, const DatabaseKind &kind)
{
    std::unique_ptr<DeviceDatabase> db;
    if (DeviceDatabase::Open(path, kind, DeviceDatabase::Mode::ReadOnly, &db) != S_OK)
        return QStringLiteral("<cannot open>");
    QStringList lines;
    for (const char *pragma : {"PRAGMA application_id", "PRAGMA user_version"}) {
        SqlStatement q = db->Prepare(pragma);
        lines << QStringLiteral("%1 %2").arg(QLatin1String(pragma)).arg(q.Next() ? q.Int(0) : -1);
    }
    SqlStatement q = db->Prepare("SELECT type, name, sql FROM sqlite_master ORDER BY type, name");
    while (q.Next())
        lines << q.Text(0) + QLatin1Char(' ') + q.Text(1) + QLatin1Char(' ') + q.Text(2);
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

// A SQLite file that is not ours must never be written into: each layer refuses it as
// damaged and leaves every byte of it as it was.
TEST(DeviceDatabase, RefusesFilesThatAreNotOurs)
{
    for (const FileKind &k : Kinds()) {
        const struct {
            const char *name;                                // how the file is not ours
            std::function<void(const QString &)> make;       // makes it at the path
        } cases[] = {
            {"another program's id", [](const QString &p) { ASSERT_TRUE(zvtest::MakeForeignSqliteFile(p)); }},
            {"foreign tables, no id",
             [](const QString &p) { ASSERT_TRUE(zvtest::MakeForeignSqliteFile(p, false)); }},
            {"our tables beside foreign ones, no id",
             [&k](const QString &p) {
                 MakeFile(p, k.kind, "PRAGMA application_id=0; CREATE TABLE notes(text TEXT);");
             }},
            {"another kind of our files",
             [&k](const QString &p) {
                 MakeFile(p, &k.kind == &RegistryDatabaseKind() ? PimDatabaseKind() : RegistryDatabaseKind());
             }},
            {"a newer version of ours",
             [&k](const QString &p) { MakeFile(p, k.kind, "PRAGMA user_version=99;"); }},
            {"not a database at all",
             [](const QString &p) {
                 QFile junk(p);
                 ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
                 junk.write(QByteArray(8192, '\x5a'));
             }},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(k.name) + ": " + c.name);
            zvtest::TempDevice device;
            const QString path = device.FilePath(QString::fromLatin1(k.name));
            c.make(path);
            const QByteArray before = zvtest::FileBytes(path);
            ASSERT_FALSE(before.isEmpty());
            EXPECT_FALSE(k.open(device));
            EXPECT_EQ(zvtest::FileBytes(path), before);
        }
    }
}

// Files made before files were stamped (our tables only, no application id) still
// open, and are then stamped; a missing file is made with mode 0600. Either way the
// file ends exactly like a fresh one: the migrated schema equals the fresh schema.
TEST(DeviceDatabase, MigratedFileEqualsFreshOne)
{
    // Each kind's file as the code before application ids made it.
    const struct {
        const char *name;      // the file
        const char *oldSql;    // what that code left in it
    } olds[] = {
        {"registry.db",
         "CREATE TABLE IF NOT EXISTS reg_keys("
         "  hive INTEGER NOT NULL, path TEXT NOT NULL COLLATE NOCASE,"
         "  PRIMARY KEY(hive, path));"
         "CREATE TABLE IF NOT EXISTS reg_values("
         "  hive INTEGER NOT NULL, path TEXT NOT NULL COLLATE NOCASE,"
         "  name TEXT NOT NULL COLLATE NOCASE, type INTEGER NOT NULL, data BLOB NOT NULL,"
         "  PRIMARY KEY(hive, path, name));"
         "INSERT INTO reg_keys VALUES(1, 'Old');"},
        {"messages.db", nullptr},  // the same schema at version 1, only not stamped
        {"pim.vol", R"sql(
CREATE TABLE IF NOT EXISTS pim_databases(name TEXT PRIMARY KEY NOT NULL);
INSERT OR IGNORE INTO pim_databases(name) VALUES('Contacts Database');
CREATE TABLE IF NOT EXISTS contacts(
  oid INTEGER PRIMARY KEY CHECK(oid BETWEEN 1 AND 2147483647),
  sort_name TEXT, first_name TEXT, last_name TEXT, sort_flags INTEGER,
  home_phone TEXT, work_phone TEXT, mobile_phone TEXT, pager TEXT, email1 TEXT,
  web_page TEXT, home2_phone TEXT, work2_phone TEXT, email2 TEXT, car_phone TEXT,
  picture BLOB);
PRAGMA user_version = 1;
)sql"},
    };
    const std::vector<FileKind> kinds = Kinds();
    for (size_t i = 0; i < kinds.size(); ++i) {
        const FileKind &k = kinds[i];
        SCOPED_TRACE(k.name);
        const QString name = QString::fromLatin1(k.name);
        zvtest::TempDevice fresh;
        ASSERT_TRUE(k.open(fresh));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(fresh.FilePath(name)).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);

        zvtest::TempDevice old;
        const QString path = old.FilePath(name);
        if (olds[i].oldSql) {
            MakeFile(path, kPlainFile, olds[i].oldSql);
        } else {
            ASSERT_TRUE(k.open(old));
            MakeFile(path, k.kind, "PRAGMA application_id=0;");
        }
        ASSERT_TRUE(Dump(path, k.kind).startsWith(QStringLiteral("PRAGMA application_id 0\n")));
        ASSERT_TRUE(k.open(old));
        EXPECT_EQ(Dump(path, k.kind), Dump(fresh.FilePath(name), k.kind));
        EXPECT_NE(Dump(path, k.kind), QStringLiteral("<cannot open>"));
    }
    // What the old registry held is still there.
    zvtest::TempDevice old;
    MakeFile(old.Device().RegistryPath(), kPlainFile, olds[0].oldSql);
    Registry registry(old.Device().RegistryPath());
    RegKey key;
    EXPECT_EQ(registry.OpenKey(Hive::CurrentUser, "Old", &key), S_OK);
}

// A store made before the messaging system kept its Outbox state (version 1) gains the
// new tables (the Outbox state's and the modem bridge's) on its next open, keeps its
// messages, and then equals a fresh store.
TEST(DeviceDatabase, StoreOfVersionOneGainsTheOutboxTables)
{
    zvtest::TempDevice fresh;
    zvtest::TempDevice old;
    mapi::MapiEnvironment freshEnv{fresh.Device(), nullptr, {}};
    mapi::MapiEnvironment oldEnv{old.Device(), nullptr, {}};
    std::unique_ptr<mapi::DeviceStore> store;
    ASSERT_EQ(mapi::DeviceStore::Create(freshEnv, &store), S_OK);
    ASSERT_EQ(mapi::DeviceStore::Create(oldEnv, &store), S_OK);
    mapi::StoredMessage kept;
    kept.subject = QStringLiteral("kept");
    ASSERT_EQ(store->AddMessages(mapi::ROLE_INBOX, {kept}, nullptr), S_OK);
    store.reset();
    const QString path = old.Device().StorePath();
    const DatabaseKind &kind = mapi::StoreDatabaseKind();
    MakeFile(path, kind,
             "DROP TABLE outbox_state; DROP TABLE transmissions; DROP TABLE modem_received; DROP TABLE modem_sent;"
             " DROP TABLE modem_data; DROP TABLE deliveries; DROP TABLE unmatched_reports;"
             " DROP TRIGGER list_count_message_insert; DROP TRIGGER list_count_message_update;"
             " DROP TRIGGER list_count_message_delete; DROP TRIGGER list_count_recipient_insert;"
             " DROP TRIGGER list_count_recipient_update; DROP TRIGGER list_count_recipient_delete;"
             " DROP TABLE list_counters; DROP TABLE list_snapshot;"
             " PRAGMA user_version=1;");
    ASSERT_TRUE(Dump(path, kind).contains(QStringLiteral("PRAGMA user_version 1\n")));

    ASSERT_EQ(mapi::DeviceStore::Create(oldEnv, &store), S_OK);
    std::vector<mapi::ListedFolder> folders;
    ASSERT_EQ(store->List(&folders), S_OK);
    int messages = 0;
    for (const mapi::ListedFolder &f : folders)
        messages += int(f.messages.size());
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(Dump(path, kind), Dump(fresh.Device().StorePath(), kind));
}

// A store of version 3 (records of texts taken from a modem, with the record key
// unique) gains what version 4 keeps, keeps every record, and then equals a fresh
// store: a text the old bridge stored but never deleted is still known.
TEST(DeviceDatabase, StoreOfVersionThreeKeepsItsModemRecords)
{
    zvtest::TempDevice fresh;
    zvtest::TempDevice old;
    std::unique_ptr<mapi::StoreDatabase> db;
    ASSERT_EQ(mapi::StoreDatabase::Open(fresh.Device().StorePath(), DeviceDatabase::Mode::Create, &db), S_OK);
    ASSERT_EQ(mapi::StoreDatabase::Open(old.Device().StorePath(), DeviceDatabase::Mode::Create, &db), S_OK);
    db.reset();
    const QString path = old.Device().StorePath();
    const DatabaseKind &kind = mapi::StoreDatabaseKind();
    MakeFile(path, kind, R"sql(
DROP TABLE modem_received; DROP TABLE modem_data; DROP TABLE deliveries; DROP TABLE unmatched_reports;
DROP TRIGGER list_count_message_insert; DROP TRIGGER list_count_message_update;
DROP TRIGGER list_count_message_delete; DROP TRIGGER list_count_recipient_insert;
DROP TRIGGER list_count_recipient_update; DROP TRIGGER list_count_recipient_delete;
DROP TRIGGER list_count_outbox_insert; DROP TRIGGER list_count_outbox_update;
DROP TRIGGER list_count_outbox_delete; DROP TABLE list_counters; DROP TABLE list_snapshot;
CREATE TABLE modem_received(
  key BLOB PRIMARY KEY,
  modem TEXT NOT NULL,
  message_entry BLOB,
  stored INTEGER NOT NULL);
INSERT INTO modem_received VALUES(x'01', '350000000000001', x'aa', 100), (x'02', '350000000000001', x'bb', 200);
PRAGMA user_version=3;
)sql");
    ASSERT_TRUE(Dump(path, kind).contains(QStringLiteral("PRAGMA user_version 3\n")));

    ASSERT_EQ(mapi::StoreDatabase::Open(path, DeviceDatabase::Mode::Existing, &db), S_OK);
    {
        SqlStatement q = db->Prepare(
            "SELECT hex(key), modem, hex(message_entry), stored, run IS NULL, path IS NULL, deleted FROM modem_received"
            " ORDER BY id");
        for (const char *expected : {"01 350000000000001 AA 100 1 1 0", "02 350000000000001 BB 200 1 1 0"}) {
            ASSERT_TRUE(q.Next());
            QStringList row;
            for (int i = 0; i < 7; ++i)
                row << q.Text(i);
            EXPECT_EQ(row.join(QLatin1Char(' ')), QString::fromLatin1(expected));
        }
        EXPECT_FALSE(q.Next());
    }
    db.reset();
    EXPECT_EQ(Dump(path, kind), Dump(fresh.Device().StorePath(), kind));
}

// Text reads back exactly what was bound, whichever way it is widened: plain ASCII,
// other scripts, characters beyond the basic plane, an embedded NUL, empty and NULL.
// A number stored in a text column reads as its digits.
TEST(SqlStatement, TextReadsBackWhatWasBound)
{
    zvtest::TempDevice device;
    std::unique_ptr<DeviceDatabase> db;
    ASSERT_EQ(DeviceDatabase::Open(device.FilePath("plain.db"), kPlainFile, DeviceDatabase::Mode::Create, &db),
              S_OK);
    ASSERT_TRUE(db->Exec("CREATE TABLE t(id INTEGER PRIMARY KEY, v TEXT)"));
    const QString cases[] = {
        QStringLiteral("Call me at 555-0100, ok?"),
        QString(),
        QStringLiteral(""),
        QString::fromUtf8("Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln"),
        QString::fromUtf8("\xE4\xBD\xA0\xE5\xA5\xBD"),
        QString::fromUtf8("smile \xF0\x9F\x98\x80 end"),
        QString::fromUtf8("caf\xC3\xA9"),
        QStringLiteral("tab\there\x7F"),
        QString(QStringLiteral("before\0after")),
        QString(4000, QLatin1Char('x')) + QString::fromUtf8("\xC3\xA9"),
    };
    for (const QString &value : cases) {
        SqlStatement add = db->Prepare("INSERT INTO t(v) VALUES(?)");
        add.Bind(1, value);
        ASSERT_TRUE(add.Run());
    }
    SqlStatement q = db->Prepare("SELECT v FROM t ORDER BY id");
    for (const QString &value : cases) {
        ASSERT_TRUE(q.Next());
        const QString read = q.Text(0);
        EXPECT_EQ(read, value) << value.toStdString();
        EXPECT_EQ(read.isNull(), value.isNull()) << value.toStdString();
    }
    EXPECT_FALSE(q.Next());
    SqlStatement number = db->Prepare("SELECT 42, -7.5");
    ASSERT_TRUE(number.Next());
    EXPECT_EQ(number.Text(0), QStringLiteral("42"));
    EXPECT_EQ(number.Text(1), QStringLiteral("-7.5"));
}
