#include "platform/pim/pimconnection.h"

#include <sqlite3.h>

namespace zv {
namespace {

// Version 1 of the volume: one table of databases by name and the contacts records.
// Property numbers map to columns; a NULL column is an absent property.
bool MakeVersion1(DeviceDatabase &db)
{
    return db.Exec(R"sql(
CREATE TABLE IF NOT EXISTS pim_databases(name TEXT PRIMARY KEY NOT NULL);
INSERT OR IGNORE INTO pim_databases(name) VALUES('Contacts Database');
CREATE TABLE IF NOT EXISTS contacts(
  oid INTEGER PRIMARY KEY CHECK(oid BETWEEN 1 AND 2147483647),
  sort_name TEXT, first_name TEXT, last_name TEXT, sort_flags INTEGER,
  home_phone TEXT, work_phone TEXT, mobile_phone TEXT, pager TEXT, email1 TEXT,
  web_page TEXT, home2_phone TEXT, work2_phone TEXT, email2 TEXT, car_phone TEXT,
  picture BLOB);
)sql");
}

// Version 2: change_counters.value goes up with every insert, update and delete of a
// contact, by triggers, so whoever writes the volume (an import, the contacts
// application, another tool) moves it; the program's stored copy of its conversation
// list, whose names and pictures come from the contacts, is stamped with it.
// `generation` is drawn once: a volume made anew never matches a copy made with another.
bool MakeVersion2(DeviceDatabase &db)
{
    return db.Exec(R"sql(
CREATE TABLE change_counters(
  name TEXT PRIMARY KEY,
  value INTEGER NOT NULL,
  generation INTEGER NOT NULL);
INSERT INTO change_counters(name, value, generation) VALUES('contacts', 0, random());
CREATE TRIGGER contacts_count_insert AFTER INSERT ON contacts
  BEGIN UPDATE change_counters SET value = value + 1 WHERE name = 'contacts'; END;
CREATE TRIGGER contacts_count_update AFTER UPDATE ON contacts
  BEGIN UPDATE change_counters SET value = value + 1 WHERE name = 'contacts'; END;
CREATE TRIGGER contacts_count_delete AFTER DELETE ON contacts
  BEGIN UPDATE change_counters SET value = value + 1 WHERE name = 'contacts'; END;
)sql");
}

// Version 3: which contacts a synchronised address book wrote, by the book (`source`)
// and the contact's own identifier there (`uid`), so a change or a removal in the book
// reaches that record and no other. `fingerprint` is a digest of what was written, so
// an unchanged contact is not written again (which would move the change counter).
// Removing a record by other means drops its row.
bool MakeVersion3(DeviceDatabase &db)
{
    return db.Exec(R"sql(
CREATE TABLE contact_sources(
  source TEXT NOT NULL,
  uid TEXT NOT NULL,
  oid INTEGER NOT NULL UNIQUE REFERENCES contacts(oid) ON DELETE CASCADE,
  fingerprint BLOB NOT NULL,
  PRIMARY KEY(source, uid));
)sql");
}

constexpr std::string_view kTables[] = {"pim_databases", "contacts", "change_counters", "contact_sources"};
constexpr MigrationStep kSteps[] = {MakeVersion1, MakeVersion2, MakeVersion3};

// Case-insensitive order for the sort name that also folds non-ASCII letters,
// which SQLite's own NOCASE does not.
int CompareNoCase(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    const QString textA = QString::fromUtf8(static_cast<const char *>(a), lengthA);
    const QString textB = QString::fromUtf8(static_cast<const char *>(b), lengthB);
    return textA.compare(textB, Qt::CaseInsensitive);
}

// A column's text; an empty text stays empty (not null), NULL is a null text.
QString ColumnText(const SqlStatement &q, int column)
{
    if (q.IsNull(column))
        return QString();
    const QString value = q.Text(column);
    return value.isNull() ? QString(QLatin1String("")) : value;
}

// Binds the sort name, names, sort flags, the ten fields and the picture of `record`
// to the 15 parameters from `first` on, in the column order of the contacts table.
// Empty fields and an empty picture are bound as NULL: absent properties.
void BindRecord(SqlStatement &q, int first, const PimContactRecord &record)
{
    q.Bind(first, record.sortName).Bind(first + 1, record.firstName).Bind(first + 2, record.lastName);
    if (record.sortFlags)
        q.Bind(first + 3, int64_t(*record.sortFlags));
    else
        q.BindNull(first + 3);
    const QString *fields[] = {&record.homeTelephoneNumber, &record.businessTelephoneNumber,
                               &record.mobileTelephoneNumber, &record.pagerNumber,
                               &record.email1Address, &record.webPage,
                               &record.home2TelephoneNumber, &record.business2TelephoneNumber,
                               &record.email2Address, &record.carTelephoneNumber};
    for (int i = 0; i < 10; ++i)
        q.Bind(first + 4 + i, fields[i]->isEmpty() ? QString() : *fields[i]);
    if (!record.picture.isEmpty())
        q.Bind(first + 14, record.picture);
    else
        q.BindNull(first + 14);
}

}  // namespace

const DatabaseKind &PimDatabaseKind()
{
    static const DatabaseKind kind{0x5A565056 /* "ZVPV" */, kTables, kSteps};
    return kind;
}

std::unique_ptr<PimConnection> PimConnection::Open(const QString &path, Mode mode)
{
    std::unique_ptr<DeviceDatabase> db;
    const auto openMode = mode == Mode::ExistingReadOnly ? DeviceDatabase::Mode::ReadOnly
                                                         : DeviceDatabase::Mode::Create;
    if (DeviceDatabase::Open(path, PimDatabaseKind(), openMode, &db) != S_OK)
        return nullptr;
    sqlite3_create_collation(db->Handle(), "PIMNOCASE", SQLITE_UTF8, nullptr, CompareNoCase);
    std::unique_ptr<PimConnection> connection(new PimConnection(std::move(db)));
    if (mode == Mode::CreateReadWrite)
        return connection;
    // A volume read as it is (older or unfinished) must at least hold the contacts.
    return connection->m_db->Prepare("SELECT oid FROM contacts LIMIT 0").Valid()
        ? std::move(connection) : nullptr;
}

PimConnection::~PimConnection() = default;

bool PimConnection::Exec(const char *sql)
{
    return m_db->Exec(sql);
}

Result PimConnection::InsertContact(const PimContactRecord &record, uint32_t *oid)
{
    if (record.oid > 0x7FFFFFFFu)
        return E_INVALIDARG;
    SqlStatement q = m_db->Prepare(
        "INSERT INTO contacts(oid, sort_name, first_name, last_name, sort_flags,"
        " home_phone, work_phone, mobile_phone, pager, email1, web_page, home2_phone,"
        " work2_phone, email2, car_phone, picture)"
        " VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    if (!q.Valid())
        return E_FAIL;
    // A NULL record identifier lets the volume choose one.
    if (record.oid != 0)
        q.Bind(1, int64_t(record.oid));
    else
        q.BindNull(1);
    BindRecord(q, 2, record);
    if (!q.Run())
        return m_db->LastWasConstraint() ? E_INVALIDARG : E_FAIL;
    if (oid)
        *oid = static_cast<uint32_t>(m_db->LastInsertId());
    return S_OK;
}

Result PimConnection::UpdateContact(uint32_t oid, const PimContactRecord &record)
{
    SqlStatement q = m_db->Prepare(
        "UPDATE contacts SET sort_name = ?, first_name = ?, last_name = ?, sort_flags = ?,"
        " home_phone = ?, work_phone = ?, mobile_phone = ?, pager = ?, email1 = ?, web_page = ?,"
        " home2_phone = ?, work2_phone = ?, email2 = ?, car_phone = ?, picture = ? WHERE oid = ?");
    if (!q.Valid())
        return E_FAIL;
    BindRecord(q, 1, record);
    q.Bind(16, int64_t(oid));
    if (!q.Run())
        return E_FAIL;
    return m_db->Changes() == 1 ? S_OK : MAPI_E_NOT_FOUND;
}

Result PimConnection::ReadContact(uint32_t oid, PimContactRecord &out)
{
    std::lock_guard guard(m_lock);
    SqlStatement q = m_db->Prepare(
        "SELECT sort_name, first_name, last_name, sort_flags, home_phone, work_phone,"
        " mobile_phone, pager, email1, web_page, home2_phone, work2_phone, email2,"
        " car_phone FROM contacts WHERE oid = ?");
    if (!q.Valid())
        return E_FAIL;
    q.Bind(1, int64_t(oid));
    bool ok = true;
    if (!q.Next(&ok))
        return ok ? MAPI_E_NOT_FOUND : E_FAIL;
    out = PimContactRecord();
    out.oid = oid;
    out.sortName = ColumnText(q, 0);
    out.firstName = ColumnText(q, 1);
    out.lastName = ColumnText(q, 2);
    if (!q.IsNull(3))
        out.sortFlags = static_cast<uint32_t>(q.Int(3));
    QString *fields[] = {&out.homeTelephoneNumber, &out.businessTelephoneNumber,
                         &out.mobileTelephoneNumber, &out.pagerNumber, &out.email1Address,
                         &out.webPage, &out.home2TelephoneNumber,
                         &out.business2TelephoneNumber, &out.email2Address,
                         &out.carTelephoneNumber};
    for (int i = 0; i < 10; ++i)
        *fields[i] = ColumnText(q, 4 + i);
    return S_OK;
}

Result PimConnection::ReadPicture(uint32_t oid, QByteArray &out)
{
    std::lock_guard guard(m_lock);
    SqlStatement q = m_db->Prepare("SELECT picture FROM contacts WHERE oid = ?");
    if (!q.Valid())
        return E_FAIL;
    q.Bind(1, int64_t(oid));
    bool ok = true;
    if (!q.Next(&ok))
        return ok ? MAPI_E_NOT_FOUND : E_FAIL;
    // No picture (NULL) and an empty one are both no picture: a null array.
    const QByteArray picture = q.Blob(0);
    out = picture.isEmpty() ? QByteArray() : picture;
    return S_OK;
}

}  // namespace zv
