#include "platform/pim/pimconnection.h"

#include "platform/core/devicefolder.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

namespace zv {
namespace {

// Version 1 of the volume: one table of databases by name and the contacts records.
// Property numbers map to columns; a NULL column is an absent property.
constexpr const char *kSchema = R"sql(
CREATE TABLE IF NOT EXISTS pim_databases(name TEXT PRIMARY KEY NOT NULL);
INSERT OR IGNORE INTO pim_databases(name) VALUES('Contacts Database');
CREATE TABLE IF NOT EXISTS contacts(
  oid INTEGER PRIMARY KEY CHECK(oid BETWEEN 1 AND 2147483647),
  sort_name TEXT, first_name TEXT, last_name TEXT, sort_flags INTEGER,
  home_phone TEXT, work_phone TEXT, mobile_phone TEXT, pager TEXT, email1 TEXT,
  web_page TEXT, home2_phone TEXT, work2_phone TEXT, email2 TEXT, car_phone TEXT,
  picture BLOB);
PRAGMA user_version = 1;
)sql";

// Case-insensitive order for the sort name that also folds non-ASCII letters,
// which SQLite's own NOCASE does not.
int CompareNoCase(void *, int lengthA, const void *a, int lengthB, const void *b)
{
    const QString textA = QString::fromUtf8(static_cast<const char *>(a), lengthA);
    const QString textB = QString::fromUtf8(static_cast<const char *>(b), lengthB);
    return textA.compare(textB, Qt::CaseInsensitive);
}

QString ColumnText(sqlite3_stmt *stmt, int column)
{
    if (sqlite3_column_type(stmt, column) == SQLITE_NULL)
        return QString();
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
    const QString value = QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
    return value.isNull() ? QString(QLatin1String("")) : value;
}

}  // namespace

std::unique_ptr<PimConnection> PimConnection::Open(const QString &path, Mode mode)
{
    const QByteArray native = QFile::encodeName(path);
    int flags = SQLITE_OPEN_NOMUTEX;
    if (mode == Mode::ExistingReadOnly) {
        if (!QFileInfo(path).isFile())
            return nullptr;
        flags |= SQLITE_OPEN_READONLY;
    } else {
        if (!CreatePrivateFile(path))
            return nullptr;
        flags |= SQLITE_OPEN_READWRITE;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(native.constData(), &db, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<PimConnection> connection(new PimConnection(db));
    sqlite3_busy_timeout(db, 5000);
    sqlite3_create_collation(db, "PIMNOCASE", SQLITE_UTF8, nullptr, CompareNoCase);
    if (mode == Mode::CreateReadWrite) {
        if (!connection->Exec("PRAGMA journal_mode=WAL") || !connection->Exec(kSchema))
            return nullptr;
        return connection;
    }
    // A file that is not a contacts volume (or a broken one) is refused at once.
    sqlite3_stmt *probe = nullptr;
    const bool ok = sqlite3_prepare_v2(db, "SELECT oid FROM contacts LIMIT 0", -1, &probe,
                                       nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    return ok ? std::move(connection) : nullptr;
}

PimConnection::~PimConnection()
{
    sqlite3_finalize(m_readContact);
    sqlite3_finalize(m_readPicture);
    sqlite3_close_v2(m_db);
}

bool PimConnection::Exec(const char *sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

sqlite3_stmt *PimConnection::Cached(sqlite3_stmt *&slot, const char *sql)
{
    if (!slot && sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &slot,
                                    nullptr) != SQLITE_OK) {
        slot = nullptr;
        return nullptr;
    }
    sqlite3_reset(slot);
    sqlite3_clear_bindings(slot);
    return slot;
}

Result PimConnection::ReadContact(uint32_t oid, PimContactRecord &out)
{
    std::lock_guard guard(m_lock);
    sqlite3_stmt *stmt = Cached(m_readContact,
        "SELECT sort_name, first_name, last_name, sort_flags, home_phone, work_phone,"
        " mobile_phone, pager, email1, web_page, home2_phone, work2_phone, email2,"
        " car_phone FROM contacts WHERE oid = ?");
    if (!stmt)
        return E_FAIL;
    sqlite3_bind_int64(stmt, 1, static_cast<sqlite3_int64>(oid));
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE)
        return MAPI_E_NOT_FOUND;
    if (rc != SQLITE_ROW)
        return E_FAIL;
    out = PimContactRecord();
    out.oid = oid;
    out.sortName = ColumnText(stmt, 0);
    out.firstName = ColumnText(stmt, 1);
    out.lastName = ColumnText(stmt, 2);
    if (sqlite3_column_type(stmt, 3) != SQLITE_NULL)
        out.sortFlags = static_cast<uint32_t>(sqlite3_column_int64(stmt, 3));
    QString *fields[] = {&out.homeTelephoneNumber, &out.businessTelephoneNumber,
                         &out.mobileTelephoneNumber, &out.pagerNumber, &out.email1Address,
                         &out.webPage, &out.home2TelephoneNumber,
                         &out.business2TelephoneNumber, &out.email2Address,
                         &out.carTelephoneNumber};
    for (int i = 0; i < 10; ++i)
        *fields[i] = ColumnText(stmt, 4 + i);
    sqlite3_reset(stmt);
    return S_OK;
}

Result PimConnection::ReadPicture(uint32_t oid, QByteArray &out)
{
    std::lock_guard guard(m_lock);
    sqlite3_stmt *stmt = Cached(m_readPicture, "SELECT picture FROM contacts WHERE oid = ?");
    if (!stmt)
        return E_FAIL;
    sqlite3_bind_int64(stmt, 1, static_cast<sqlite3_int64>(oid));
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_DONE)
        return MAPI_E_NOT_FOUND;
    if (rc != SQLITE_ROW)
        return E_FAIL;
    const auto *bytes = static_cast<const char *>(sqlite3_column_blob(stmt, 0));
    out = QByteArray(bytes, bytes ? sqlite3_column_bytes(stmt, 0) : 0);
    sqlite3_reset(stmt);
    return S_OK;
}

}  // namespace zv
