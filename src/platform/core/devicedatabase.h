#pragma once
// A device database: one SQLite file of the device folder (registry.db, messages.db,
// pim.vol), opened the one way every platform layer uses.
//
// Design notes
// 1. Who opens: only DeviceDatabase::Open calls sqlite3_open; each layer names its kind
//    of file (a DatabaseKind: application id, its own tables, its migration steps) and
//    asks for a mode. Create makes a missing file (mode 0600, never reopening a file
//    that exists, since closing any descriptor of a file this process has open in
//    SQLite would drop its POSIX locks, and never through a link); Existing and
//    ReadOnly never create. Create takes group and other permissions from a file that
//    exists, never adding any. Only a regular file (a link to one included) is opened:
//    a directory or a dangling link in a file's place is refused.
// 2. Every connection: serialised threading mode, busy timeout kBusyTimeoutMs, foreign
//    keys on, synchronous NORMAL; a writable connection puts the file in WAL mode.
// 3. What is checked, before anything is written: the file must be ours. Ours means
//    PRAGMA application_id is the kind's id, or it is 0 (a new file, or one made before
//    files were stamped) and every table in it is one of the kind's tables. Any other
//    file (another application's id, foreign tables beside or instead of ours, not a
//    database at all) is refused with E_FAIL and left exactly as it was; the layers
//    treat that as a damaged file. A file whose PRAGMA user_version is newer than the
//    kind's last step is refused too. Existing and ReadOnly also refuse a file that holds
//    nothing (an empty file, or no tables and no stamp): a device in use whose file
//    went blank is reported, never made anew.
// 4. How migrations run: step N takes the schema from version N to N+1. A writable
//    open whose file is unstamped or behind runs the missing steps, then writes
//    user_version and application_id, all in one IMMEDIATE transaction, re-reading both
//    inside it (another process may have done it meanwhile). A file is therefore wholly
//    at one version and stamped, or untouched. A ReadOnly open migrates nothing.
// 5. A connection is used by one caller at a time: the owning layer serialises its
//    calls (the statement cache is not guarded).
// 6. Read-only devices: when a file cannot even be read because nothing may be written
//    (a read-only folder leaves no room for the WAL index, or the file itself is
//    read-only), the open is tried again read-only, then as an immutable file (the
//    main file only, as it was last checkpointed). Such a connection answers ReadOnly(),
//    migrates nothing, and every write on it fails; the layers show what it holds.
#include "platform/core/result.h"
#include "platform/core/sqlstatement.h"

#include <QByteArray>
#include <QString>
#include <map>
#include <memory>
#include <span>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace zv {

class DeviceDatabase;

/// One migration step: takes the schema one version up, inside the open transaction;
/// false makes the whole open fail with nothing kept.
using MigrationStep = bool (*)(DeviceDatabase &db);

/// What one kind of device file is.
struct DatabaseKind {
    int32_t applicationId = 0;                 // PRAGMA application_id stamped into the file
    std::span<const std::string_view> tables;  // every table the kind's steps make
    std::span<const MigrationStep> steps;      // steps[N] takes version N to N+1
};

class DeviceDatabase {
public:
    /// Create: open, making a missing file; Existing: the file must exist;
    /// ReadOnly: the file must exist and is only read.
    enum class Mode { Create, Existing, ReadOnly };

    /// The one busy timeout of every device connection, in milliseconds.
    static constexpr int kBusyTimeoutMs = 5000;

    /// Opens `path` as a file of `kind` and brings it to the kind's version (a file that
    /// cannot be written is opened read-only instead, note 6). E_FAIL when it is missing
    /// (Existing, ReadOnly) or cannot be made, is not a regular file, holds nothing
    /// (Existing, ReadOnly), is not ours, is newer than this program, or a migration
    /// step failed; `out` is then empty and the file unchanged.
    static Result Open(const QString &path, const DatabaseKind &kind, Mode mode,
                       std::unique_ptr<DeviceDatabase> *out);
    ~DeviceDatabase();
    DeviceDatabase(const DeviceDatabase &) = delete;
    DeviceDatabase &operator=(const DeviceDatabase &) = delete;

    /// A cached prepared statement for `sql` (fixed text); invalid on a syntax error.
    SqlStatement Prepare(const QByteArray &sql);
    /// A statement of its own for `sql`, which the caller finalizes; null on an error.
    ::sqlite3_stmt *PrepareOwn(const QByteArray &sql);
    /// Finalizes a statement made by PrepareOwn (null is ignored).
    static void Finalize(::sqlite3_stmt *statement);
    /// Runs SQL text without parameters; false on an error.
    bool Exec(const char *sql);
    /// BEGIN IMMEDIATE; false when the file is busy beyond the timeout or failing.
    bool Begin();
    /// COMMIT; false (and rolled back) on an error.
    bool Commit();
    /// ROLLBACK when a transaction is open, ignoring errors.
    void Rollback();
    /// Rows changed by the last statement.
    int Changes() const;
    /// The row id of the last insert on this connection.
    int64_t LastInsertId() const;
    /// True when the last failed statement broke a constraint (a key in use, a CHECK).
    bool LastWasConstraint() const;
    /// The raw connection, for what the wrapper does not offer (collations).
    ::sqlite3 *Handle() const { return m_db; }
    /// The path of the file.
    QString Path() const { return m_path; }
    /// True when the file is only read: opened ReadOnly, or found read-only (note 6).
    bool ReadOnly() const { return m_readOnly; }

private:
    DeviceDatabase() = default;
    bool IsOurs(const DatabaseKind &kind, bool mustHoldTables);
    int64_t PragmaValue(const char *sql, bool *ok);
    bool Migrate(const DatabaseKind &kind);

    ::sqlite3 *m_db = nullptr;
    QString m_path;
    bool m_readOnly = false;  // nothing is written through this connection
    std::map<QByteArray, ::sqlite3_stmt *> m_statements;  // Prepare's cache by SQL text
};

/// Holds an IMMEDIATE transaction for a scope: rolled back unless committed.
class DatabaseTransaction {
public:
    explicit DatabaseTransaction(DeviceDatabase &db) : m_db(db), m_open(db.Begin()) {}
    ~DatabaseTransaction()
    {
        if (m_open)
            m_db.Rollback();
    }
    DatabaseTransaction(const DatabaseTransaction &) = delete;
    DatabaseTransaction &operator=(const DatabaseTransaction &) = delete;
    /// False when the transaction could not begin.
    bool Began() const { return m_open; }
    /// Commits; false when the commit failed (nothing was kept).
    bool Commit()
    {
        if (!m_open)
            return false;
        m_open = false;
        return m_db.Commit();
    }

private:
    DeviceDatabase &m_db;
    bool m_open;
};

}  // namespace zv
