#include "platform/registry/registry.h"

#include "platform/core/devicefolder.h"

#include <QFile>
#include <sqlite3.h>

namespace zv {
namespace {

// Schema: one row per key (so empty keys exist) and one per value. Paths compare
// without regard to ASCII case, like the device's registry.
constexpr const char *kSchema =
    "CREATE TABLE IF NOT EXISTS reg_keys("
    "  hive INTEGER NOT NULL, path TEXT NOT NULL COLLATE NOCASE,"
    "  PRIMARY KEY(hive, path));"
    "CREATE TABLE IF NOT EXISTS reg_values("
    "  hive INTEGER NOT NULL, path TEXT NOT NULL COLLATE NOCASE,"
    "  name TEXT NOT NULL COLLATE NOCASE, type INTEGER NOT NULL, data BLOB NOT NULL,"
    "  PRIMARY KEY(hive, path, name));";

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3 *db, const char *sql)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK)
            m_stmt = nullptr;
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool Ok() const { return m_stmt != nullptr; }
    void Bind(int index, int value) { sqlite3_bind_int(m_stmt, index, value); }
    void Bind(int index, const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    void BindBlob(int index, const QByteArray &data)
    {
        sqlite3_bind_blob(m_stmt, index, data.constData(), int(data.size()), SQLITE_TRANSIENT);
    }
    int Step() { return sqlite3_step(m_stmt); }
    int Int(int column) const { return sqlite3_column_int(m_stmt, column); }
    QByteArray Blob(int column) const
    {
        const void *bytes = sqlite3_column_blob(m_stmt, column);
        const int size = sqlite3_column_bytes(m_stmt, column);
        return bytes ? QByteArray(static_cast<const char *>(bytes), size) : QByteArray();
    }

private:
    sqlite3_stmt *m_stmt = nullptr;
};

bool Exec(sqlite3 *db, const char *sql)
{
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Every ancestor of `path` and the path itself, shortest first ("a", "a\b", "a\b\c").
QStringList KeyChain(const QString &path)
{
    QStringList chain;
    if (path.isEmpty())
        return chain;
    const QStringList parts = path.split(QLatin1Char('\\'));
    QString current;
    for (const QString &part : parts) {
        current = current.isEmpty() ? part : current + QLatin1Char('\\') + part;
        chain.append(current);
    }
    return chain;
}

}  // namespace

QString NormaliseKeyPath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QStringList parts = p.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('\\'));
}

Registry::Registry(const QString &dbPath, FaultPlan *faults)
    : m_faults(faults ? faults : &m_ownFaults)
{
    if (!CreatePrivateFile(dbPath))
        return;
    sqlite3 *db = nullptr;
    const QByteArray native = QFile::encodeName(dbPath);
    if (sqlite3_open_v2(native.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return;
    }
    sqlite3_busy_timeout(db, 5000);
    // WAL may be refused (e.g. on some network file systems); the default journal works.
    Exec(db, "PRAGMA journal_mode=WAL;");
    if (!Exec(db, kSchema)) {
        sqlite3_close(db);
        return;
    }
    m_db = db;
}

Registry::~Registry() { sqlite3_close(m_db); }

bool Registry::KeyExists(Hive hive, const QString &path)
{
    if (path.isEmpty())
        return true;  // the hive roots always exist
    Statement st(m_db, "SELECT 1 FROM reg_keys WHERE hive=?1 AND path=?2");
    if (!st.Ok())
        return false;
    st.Bind(1, int(hive));
    st.Bind(2, path);
    return st.Step() == SQLITE_ROW;
}

Result Registry::OpenKey(Hive hive, const QString &path, RegKey *key)
{
    if (const Result fault = m_faults->Check("open"); Failed(fault))
        return fault;
    if (!m_db)
        return E_FAIL;
    std::lock_guard guard(m_lock);
    const QString normal = NormaliseKeyPath(path);
    if (!KeyExists(hive, normal))
        return ERROR_FILE_NOT_FOUND_RESULT;
    if (key)
        *key = RegKey{hive, normal};
    return S_OK;
}

Result Registry::CreateKey(Hive hive, const QString &path, RegKey *key)
{
    if (const Result fault = m_faults->Check("create"); Failed(fault))
        return fault;
    if (!m_db)
        return E_FAIL;
    std::lock_guard guard(m_lock);
    const QString normal = NormaliseKeyPath(path);
    if (!Exec(m_db, "BEGIN IMMEDIATE"))
        return E_FAIL;
    bool ok = true;
    for (const QString &part : KeyChain(normal)) {
        Statement st(m_db, "INSERT OR IGNORE INTO reg_keys(hive, path) VALUES(?1, ?2)");
        if (!st.Ok()) {
            ok = false;
            break;
        }
        st.Bind(1, int(hive));
        st.Bind(2, part);
        if (st.Step() != SQLITE_DONE) {
            ok = false;
            break;
        }
    }
    if (!ok || !Exec(m_db, "COMMIT")) {
        Exec(m_db, "ROLLBACK");
        return E_FAIL;
    }
    if (key)
        *key = RegKey{hive, normal};
    return S_OK;
}

Result Registry::QueryRaw(const RegKey &key, const QString &name, uint32_t *type, QByteArray *data)
{
    if (const Result fault = m_faults->Check("query"); Failed(fault))
        return fault;
    if (!m_db)
        return E_FAIL;
    std::lock_guard guard(m_lock);
    Statement st(m_db, "SELECT type, data FROM reg_values WHERE hive=?1 AND path=?2 AND name=?3");
    if (!st.Ok())
        return E_FAIL;
    st.Bind(1, int(key.hive));
    st.Bind(2, key.path);
    st.Bind(3, name);
    const int rc = st.Step();
    if (rc == SQLITE_DONE)
        return ERROR_FILE_NOT_FOUND_RESULT;
    if (rc != SQLITE_ROW)
        return E_FAIL;
    if (type)
        *type = uint32_t(st.Int(0));
    if (data)
        *data = st.Blob(1);
    return S_OK;
}

Result Registry::QueryDword(const RegKey &key, const QString &name, uint32_t *value)
{
    uint32_t type = 0;
    QByteArray data;
    if (const Result r = QueryRaw(key, name, &type, &data); Failed(r))
        return r;
    if (type != REG_DWORD || data.size() != 4)
        return E_FAIL;
    const auto *b = reinterpret_cast<const unsigned char *>(data.constData());
    if (value)
        *value = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    return S_OK;
}

Result Registry::QueryString(const RegKey &key, const QString &name, int bufferBytes,
                             QString *text)
{
    uint32_t type = 0;
    QByteArray data;
    if (const Result r = QueryRaw(key, name, &type, &data); Failed(r))
        return r;
    if (type != REG_SZ)
        return E_FAIL;
    if (data.size() > bufferBytes)
        return ERROR_MORE_DATA_RESULT;
    // UTF-16LE; an odd trailing byte is ignored; the text ends at its first terminator.
    QString result;
    const auto *b = reinterpret_cast<const unsigned char *>(data.constData());
    for (qsizetype i = 0; i + 1 < data.size(); i += 2) {
        const char16_t unit = char16_t(b[i] | (b[i + 1] << 8));
        if (unit == 0)
            break;
        result.append(QChar(unit));
    }
    if (text)
        *text = result;
    return S_OK;
}

Result Registry::Write(const char *sql, const RegKey &key, const QString &name, uint32_t type,
                       const QByteArray &data)
{
    if (!m_db)
        return E_FAIL;
    std::lock_guard guard(m_lock);
    if (!Exec(m_db, "BEGIN IMMEDIATE"))
        return E_FAIL;
    Result result = S_OK;
    if (!KeyExists(key.hive, key.path)) {
        result = ERROR_FILE_NOT_FOUND_RESULT;  // the key was deleted under the handle
    } else {
        Statement st(m_db, sql);
        if (!st.Ok()) {
            result = E_FAIL;
        } else {
            st.Bind(1, int(key.hive));
            st.Bind(2, key.path);
            st.Bind(3, name);
            if (type != 0) {
                st.Bind(4, int(type));
                st.BindBlob(5, data);
            }
            if (st.Step() != SQLITE_DONE)
                result = E_FAIL;
            else if (type == 0 && sqlite3_changes(m_db) == 0)
                result = ERROR_FILE_NOT_FOUND_RESULT;
        }
    }
    if (Failed(result) || !Exec(m_db, "COMMIT")) {
        Exec(m_db, "ROLLBACK");
        return Failed(result) ? result : E_FAIL;
    }
    return S_OK;
}

Result Registry::SetRaw(const RegKey &key, const QString &name, uint32_t type,
                        const QByteArray &data)
{
    if (const Result fault = m_faults->Check("set"); Failed(fault))
        return fault;
    return Write("INSERT OR REPLACE INTO reg_values(hive, path, name, type, data) "
                 "VALUES(?1, ?2, ?3, ?4, ?5)",
                 key, name, type, data);
}

Result Registry::SetDword(const RegKey &key, const QString &name, uint32_t value)
{
    QByteArray data(4, '\0');
    for (int i = 0; i < 4; ++i)
        data[i] = char((value >> (8 * i)) & 0xFF);
    return SetRaw(key, name, REG_DWORD, data);
}

Result Registry::SetString(const RegKey &key, const QString &name, const QString &text)
{
    QByteArray data;
    data.reserve((text.size() + 1) * 2);
    for (const QChar c : text) {
        data.append(char(c.unicode() & 0xFF));
        data.append(char(c.unicode() >> 8));
    }
    data.append('\0');
    data.append('\0');
    return SetRaw(key, name, REG_SZ, data);
}

Result Registry::DeleteValue(const RegKey &key, const QString &name)
{
    if (const Result fault = m_faults->Check("deletevalue"); Failed(fault))
        return fault;
    return Write("DELETE FROM reg_values WHERE hive=?1 AND path=?2 AND name=?3", key, name, 0, {});
}

Result Registry::DeleteKeyTree(Hive hive, const QString &path)
{
    if (const Result fault = m_faults->Check("deletetree"); Failed(fault))
        return fault;
    if (!m_db)
        return E_FAIL;
    const QString normal = NormaliseKeyPath(path);
    if (normal.isEmpty())
        return E_ACCESSDENIED;  // a hive root cannot be deleted
    std::lock_guard guard(m_lock);
    if (!Exec(m_db, "BEGIN IMMEDIATE"))
        return E_FAIL;
    Result result = KeyExists(hive, normal) ? S_OK : ERROR_FILE_NOT_FOUND_RESULT;
    for (const char *sql : {"DELETE FROM reg_values WHERE hive=?1 AND (path=?2 OR "
                            "lower(substr(path, 1, length(?2) + 1)) = lower(?2 || '\\'))",
                            "DELETE FROM reg_keys WHERE hive=?1 AND (path=?2 OR "
                            "lower(substr(path, 1, length(?2) + 1)) = lower(?2 || '\\'))"}) {
        if (Failed(result))
            break;
        Statement st(m_db, sql);
        if (!st.Ok()) {
            result = E_FAIL;
            break;
        }
        st.Bind(1, int(hive));
        st.Bind(2, normal);
        if (st.Step() != SQLITE_DONE)
            result = E_FAIL;
    }
    if (Failed(result) || !Exec(m_db, "COMMIT")) {
        Exec(m_db, "ROLLBACK");
        return Failed(result) ? result : E_FAIL;
    }
    return S_OK;
}

}  // namespace zv
