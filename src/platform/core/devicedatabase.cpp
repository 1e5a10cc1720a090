#include "platform/core/devicedatabase.h"

#include "platform/core/devicefolder.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

Result DeviceDatabase::Open(const QString &path, const DatabaseKind &kind, Mode mode,
                            std::unique_ptr<DeviceDatabase> *out)
{
    if (!out)
        return E_INVALIDARG;
    out->reset();
    const QByteArray native = QFile::encodeName(path);
    if (mode == Mode::Create) {
        // Only a missing file is created (see note 1).
        if (::access(native.constData(), F_OK) != 0 && !CreatePrivateFile(path))
            return E_FAIL;
        ::chmod(native.constData(), 0600);
    } else if (!QFileInfo(path).isFile()) {
        return E_FAIL;
    }
    std::unique_ptr<DeviceDatabase> db(new DeviceDatabase);
    db->m_path = path;
    const int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE)
        | SQLITE_OPEN_FULLMUTEX;
    if (sqlite3_open_v2(native.constData(), &db->m_db, flags, nullptr) != SQLITE_OK)
        return E_FAIL;
    sqlite3_busy_timeout(db->m_db, kBusyTimeoutMs);
    if (!db->IsOurs(kind))
        return E_FAIL;
    bool ok = true;
    if (db->PragmaValue("PRAGMA user_version", &ok) > int64_t(kind.steps.size()) || !ok)
        return E_FAIL;
    // WAL may be refused (e.g. on some network file systems); the default journal works.
    if (mode != Mode::ReadOnly)
        db->Exec("PRAGMA journal_mode=WAL");
    if (!db->Exec("PRAGMA foreign_keys=ON") || !db->Exec("PRAGMA synchronous=NORMAL"))
        return E_FAIL;
    if (mode != Mode::ReadOnly && !db->Migrate(kind))
        return E_FAIL;
    *out = std::move(db);
    return S_OK;
}

DeviceDatabase::~DeviceDatabase()
{
    for (auto &entry : m_statements)
        sqlite3_finalize(entry.second);
    sqlite3_close_v2(m_db);
}

int64_t DeviceDatabase::PragmaValue(const char *sql, bool *ok)
{
    SqlStatement q = Prepare(sql);
    bool stepped = false;
    const bool row = q.Next(&stepped);
    *ok = row && stepped;
    return row ? q.Int(0) : 0;
}

bool DeviceDatabase::IsOurs(const DatabaseKind &kind)
{
    bool ok = true;
    const int64_t id = PragmaValue("PRAGMA application_id", &ok);
    if (!ok)
        return false;  // not a database at all
    if (id == kind.applicationId)
        return true;
    if (id != 0)
        return false;
    SqlStatement q = Prepare("SELECT name FROM sqlite_master WHERE type = 'table'"
                             " AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'");
    bool stepped = true;
    while (q.Next(&stepped)) {
        const QByteArray name = q.Text(0).toUtf8();
        const std::string_view table(name.constData(), size_t(name.size()));
        if (std::find(kind.tables.begin(), kind.tables.end(), table) == kind.tables.end())
            return false;
    }
    return stepped;
}

bool DeviceDatabase::Migrate(const DatabaseKind &kind)
{
    const int64_t latest = int64_t(kind.steps.size());
    bool ok = true;
    if (PragmaValue("PRAGMA application_id", &ok) == kind.applicationId
        && PragmaValue("PRAGMA user_version", &ok) == latest && ok)
        return true;
    DatabaseTransaction t(*this);
    if (!t.Began() || !IsOurs(kind))
        return false;
    const int64_t version = PragmaValue("PRAGMA user_version", &ok);
    if (!ok || version > latest)
        return false;
    for (int64_t step = version; step < latest; ++step) {
        if (!kind.steps[size_t(step)](*this))
            return false;
    }
    // Pragmas take no parameters; both values are numbers of our own.
    const QByteArray stamp = "PRAGMA user_version=" + QByteArray::number(latest)
        + ";PRAGMA application_id=" + QByteArray::number(kind.applicationId);
    return Exec(stamp.constData()) && t.Commit();
}

SqlStatement DeviceDatabase::Prepare(const QByteArray &sql)
{
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return SqlStatement(it->second);
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v3(m_db, sql.constData(), static_cast<int>(sql.size()),
                           SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
        return SqlStatement(nullptr);
    m_statements.emplace(sql, statement);
    return SqlStatement(statement);
}

sqlite3_stmt *DeviceDatabase::PrepareOwn(const QByteArray &sql)
{
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.constData(), static_cast<int>(sql.size()), &statement,
                           nullptr) != SQLITE_OK)
        return nullptr;
    return statement;
}

void DeviceDatabase::Finalize(sqlite3_stmt *statement)
{
    sqlite3_finalize(statement);
}

bool DeviceDatabase::Exec(const char *sql)
{
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool DeviceDatabase::Begin()
{
    return Exec("BEGIN IMMEDIATE");
}

bool DeviceDatabase::Commit()
{
    if (Exec("COMMIT"))
        return true;
    Rollback();
    return false;
}

void DeviceDatabase::Rollback()
{
    if (!sqlite3_get_autocommit(m_db))
        Exec("ROLLBACK");
}

int DeviceDatabase::Changes() const
{
    return sqlite3_changes(m_db);
}

int64_t DeviceDatabase::LastInsertId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

bool DeviceDatabase::LastWasConstraint() const
{
    return (sqlite3_errcode(m_db) & 0xFF) == SQLITE_CONSTRAINT;
}

}  // namespace zv
