#include "platform/core/devicedatabase.h"

#include "platform/core/devicefolder.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zv {

namespace {

// Makes a missing device file with mode 0600. Never follows a link: a link whose target
// is gone is a file of a device in use that went missing, not a place for a new one.
bool CreateMissingFile(const QByteArray &native)
{
    const int fd = ::open(native.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// Read-only and immutable opens go through a URI; the path is escaped so that no
// character of it can add a URI parameter.
QByteArray ReadOnlyUri(const QString &path, bool immutable)
{
    const QByteArray escaped = QFile::encodeName(path).toPercentEncoding("/");
    return "file:" + escaped + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

// A read failed because nothing could be written beside the file (its WAL index, or the
// file itself): a read-only folder or file, not a damaged one.
bool IsWriteRefusal(int extendedCode)
{
    const int primary = extendedCode & 0xFF;
    return primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM;
}

}  // namespace

Result DeviceDatabase::Open(const QString &path, const DatabaseKind &kind, Mode mode,
                            std::unique_ptr<DeviceDatabase> *out)
{
    if (!out)
        return E_INVALIDARG;
    out->reset();
    const QByteArray native = QFile::encodeName(path);
    const QFileInfo info(path);
    if (mode == Mode::Create && !info.exists() && !info.isSymLink()) {
        // Only a missing file is created (see note 1).
        if (!CreateMissingFile(native))
            return E_FAIL;
    }
    if (!QFileInfo(path).isFile())
        return E_FAIL;  // missing, a dangling link, a directory or a device node
    if (mode == Mode::Create) {
        // Private to the user; permissions are only taken away, so a read-only file
        // (a read-only device) stays read-only.
        struct stat st {};
        if (::stat(native.constData(), &st) == 0 && (st.st_mode & 0777) != (st.st_mode & 0600))
            ::chmod(native.constData(), st.st_mode & 0600);
    }
    // An open that cannot even read because nothing may be written beside the file (a
    // read-only folder or file) is taken again read-only: first as SQLite reads any
    // file, then as an immutable file, which needs no WAL index (see note 6).
    struct Attempt {
        bool readOnly;   // SQLITE_OPEN_READONLY
        bool uri;        // opened through ReadOnlyUri
        bool immutable;  // with immutable=1
    };
    static constexpr Attempt kWritable[] = {{false, false, false}, {true, true, false}, {true, true, true}};
    static constexpr Attempt kReading[] = {{true, false, false}, {true, true, true}};
    const std::span<const Attempt> attempts = mode == Mode::ReadOnly ? std::span<const Attempt>(kReading)
                                                                     : std::span<const Attempt>(kWritable);
    std::unique_ptr<DeviceDatabase> db;
    for (size_t i = 0; i < attempts.size(); ++i) {
        const Attempt &a = attempts[i];
        db.reset(new DeviceDatabase);
        db->m_path = path;
        db->m_readOnly = a.readOnly;
        const QByteArray name = a.uri ? ReadOnlyUri(path, a.immutable) : native;
        const int flags = (a.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_FULLMUTEX
            | (a.uri ? SQLITE_OPEN_URI : 0);
        if (sqlite3_open_v2(name.constData(), &db->m_db, flags, nullptr) != SQLITE_OK)
            return E_FAIL;
        sqlite3_busy_timeout(db->m_db, kBusyTimeoutMs);
        if (db->IsOurs(kind, mode != Mode::Create))
            break;
        if (!IsWriteRefusal(sqlite3_extended_errcode(db->m_db)) || i + 1 == attempts.size())
            return E_FAIL;
    }
    if (!db->m_readOnly && sqlite3_db_readonly(db->m_db, "main") == 1)
        db->m_readOnly = true;  // a file SQLite could only open for reading
    bool ok = true;
    if (db->PragmaValue("PRAGMA user_version", &ok) > int64_t(kind.steps.size()) || !ok)
        return E_FAIL;
    // WAL may be refused (e.g. on some network file systems); the default journal works.
    if (!db->m_readOnly)
        db->Exec("PRAGMA journal_mode=WAL");
    if (!db->Exec("PRAGMA foreign_keys=ON") || !db->Exec("PRAGMA synchronous=NORMAL"))
        return E_FAIL;
    if (!db->m_readOnly && !db->Migrate(kind))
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

bool DeviceDatabase::IsOurs(const DatabaseKind &kind, bool mustHoldTables)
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
    bool any = false;
    while (q.Next(&stepped)) {
        any = true;
        const QByteArray name = q.Text(0).toUtf8();
        const std::string_view table(name.constData(), size_t(name.size()));
        if (std::find(kind.tables.begin(), kind.tables.end(), table) == kind.tables.end())
            return false;
    }
    return stepped && (any || !mustHoldTables);
}

bool DeviceDatabase::Migrate(const DatabaseKind &kind)
{
    const int64_t latest = int64_t(kind.steps.size());
    bool ok = true;
    if (PragmaValue("PRAGMA application_id", &ok) == kind.applicationId
        && PragmaValue("PRAGMA user_version", &ok) == latest && ok)
        return true;
    DatabaseTransaction t(*this);
    if (!t.Began() || !IsOurs(kind, false))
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
