/*
 * Keeps the device registry in two tables of a DeviceDatabase: one row per key in reg_keys and one
 * per value in reg_values, each keyed by hive and a path compared without case. Every public
 * operation asks the FaultPlan at its own point, directly or through QueryRaw or SetRaw, fails
 * with E_FAIL when no database opened, and takes m_lock so one statement runs on the connection at
 * a time. Paths pass through NormaliseKeyPath before they are stored or looked up, and a RegKey
 * carries that normalised form. Each write runs in one transaction that is rolled back on any
 * failure.
 */
#include "platform/registry/registry.h"

#include <QStringList>

namespace zv {
namespace {

// Version 1: one row per key (so empty keys exist) and one per value. Paths compare
// without regard to ASCII case, like the device's registry. Files made before the
// registry had versions hold these very tables at version 0, hence IF NOT EXISTS.
bool MakeVersion1(DeviceDatabase &db)
{
    // The composite primary keys make a second row for the same key or value name collide, which
    // INSERT OR IGNORE and INSERT OR REPLACE below rely on; NOCASE makes "Platform" and "PLATFORM"
    // the same row.
    return db.Exec(
        "CREATE TABLE IF NOT EXISTS reg_keys("
        "  hive INTEGER NOT NULL, path TEXT NOT NULL COLLATE NOCASE,"
        "  PRIMARY KEY(hive, path));"
        "CREATE TABLE IF NOT EXISTS reg_values("
        "  hive INTEGER NOT NULL, path TEXT NOT NULL COLLATE NOCASE,"
        "  name TEXT NOT NULL COLLATE NOCASE, type INTEGER NOT NULL, data BLOB NOT NULL,"
        "  PRIMARY KEY(hive, path, name));");
}

// Keys, names and value bytes are never NULL in the file: a null text or byte array
// is stored as an empty one.
QString NotNull(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

QByteArray NotNull(const QByteArray &bytes)
{
    return bytes.isNull() ? QByteArray("") : bytes;
}

// The tables registry.db holds and its migration steps, handed to DeviceDatabase through
// RegistryDatabaseKind.
constexpr std::string_view kTables[] = {"reg_keys", "reg_values"};
constexpr MigrationStep kSteps[] = {MakeVersion1};

// Every ancestor of `path` and the path itself, shortest first ("a", "a\b", "a\b\c").
QStringList KeyChain(const QString &path)
{
    QStringList chain;
    // An empty path is a hive root, which has no row, so CreateKey inserts nothing for it.
    if (path.isEmpty())
        return chain;
    // Empty parts are kept here, but callers pass NormaliseKeyPath output, which has no doubled,
    // leading or trailing backslash.
    const QStringList parts = path.split(QLatin1Char('\\'));
    QString current;
    for (const QString &part : parts) {
        current = current.isEmpty() ? part : current + QLatin1Char('\\') + part;
        chain.append(current);
    }
    return chain;
}

}  // namespace

// Case is kept; for example "\Software//Zorvane\" becomes "Software\Zorvane", and both "" and "\"
// become empty, the hive root.
QString NormaliseKeyPath(const QString &path)
{
    QString p = path;
    p.replace(QLatin1Char('/'), QLatin1Char('\\'));
    const QStringList parts = p.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    return parts.join(QLatin1Char('\\'));
}

const DatabaseKind &RegistryDatabaseKind()
{
    // Built once on the first call; every caller gets the same object.
    static const DatabaseKind kind{0x5A565247 /* "ZVRG" */, kTables, kSteps};
    return kind;
}

// Without a plan from the caller the registry uses m_ownFaults, which offers kRegistryFaultPoints
// and lives as long as the registry.
Registry::Registry(const QString &dbPath, FaultPlan *faults)
    : m_faults(faults ? faults : &m_ownFaults)
{
    // A file that cannot be opened or is not a registry leaves m_db empty: every
    // operation then fails and the program runs on its defaults.
    DeviceDatabase::Open(dbPath, RegistryDatabaseKind(), DeviceDatabase::Mode::Create, &m_db);
}

Registry::~Registry() = default;

// Takes no lock itself: every caller already holds m_lock and has checked that m_db is set.
bool Registry::KeyExists(Hive hive, const QString &path)
{
    if (path.isEmpty())
        return true;  // the hive roots always exist
    // A statement that cannot be prepared counts as a missing key, so OpenKey then answers
    // ERROR_FILE_NOT_FOUND_RESULT rather than E_FAIL.
    SqlStatement st = m_db->Prepare("SELECT 1 FROM reg_keys WHERE hive=?1 AND path=?2");
    if (!st.Valid())
        return false;
    st.Bind(1, int64_t(hive));
    st.Bind(2, NotNull(path));
    return st.Next();
}

// Only looks the key up; the RegKey handed back is just the hive and normalised path, so nothing
// stays open and nothing needs closing.
Result Registry::OpenKey(Hive hive, const QString &path, RegKey *key)
{
    if (const Result fault = m_faults->Check("Registry.OpenKey"); Failed(fault))
        return fault;
    if (!m_db)
        return E_FAIL;
    std::lock_guard guard(m_lock);
    const QString normal = NormaliseKeyPath(path);
    if (!KeyExists(hive, normal))
        return ERROR_FILE_NOT_FOUND_RESULT;
    // key may be null to test for existence only.
    if (key)
        *key = RegKey{hive, normal};
    return S_OK;
}

Result Registry::CreateKey(Hive hive, const QString &path, RegKey *key)
{
    if (const Result fault = m_faults->Check("Registry.CreateKey"); Failed(fault))
        return fault;
    if (!m_db)
        return E_FAIL;
    std::lock_guard guard(m_lock);
    const QString normal = NormaliseKeyPath(path);
    if (!m_db->Begin())
        return E_FAIL;
    bool ok = true;
    // Inserts every prefix, so "a\b\c" inserts "a", "a\b" and "a\b\c"; existing rows are ignored,
    // so creating an existing key succeeds and changes nothing.
    for (const QString &part : KeyChain(normal)) {
        SqlStatement st = m_db->Prepare("INSERT OR IGNORE INTO reg_keys(hive, path) VALUES(?1, ?2)");
        if (!st.Valid()) {
            ok = false;
            break;
        }
        st.Bind(1, int64_t(hive));
        st.Bind(2, NotNull(part));
        if (!st.Run()) {
            ok = false;
            break;
        }
    }
    // Any failed statement or commit rolls back every parent inserted so far.
    if (!ok || !m_db->Commit()) {
        m_db->Rollback();
        return E_FAIL;
    }
    if (key)
        *key = RegKey{hive, normal};
    return S_OK;
}

Result Registry::QueryRaw(const RegKey &key, const QString &name, uint32_t *type, QByteArray *data)
{
    if (const Result fault = m_faults->Check("Registry.Query"); Failed(fault))
        return fault;
    if (!m_db)
        return E_FAIL;
    std::lock_guard guard(m_lock);
    SqlStatement st = m_db->Prepare("SELECT type, data FROM reg_values WHERE hive=?1 AND path=?2 AND name=?3");
    if (!st.Valid())
        return E_FAIL;
    st.Bind(1, int64_t(key.hive));
    st.Bind(2, NotNull(key.path));
    st.Bind(3, NotNull(name));
    bool ok = true;
    // Next reports through ok whether stepping failed; no row with ok still true means the value
    // is missing.
    if (!st.Next(&ok))
        return ok ? ERROR_FILE_NOT_FOUND_RESULT : E_FAIL;
    // type and data are each optional; a caller may ask for either alone.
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
    // A REG_SZ, or a REG_DWORD planted by SetRaw with 3 or 5 bytes, fails with E_FAIL and leaves
    // value untouched.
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
    // bufferBytes counts the stored bytes with the terminator: "abc" takes 8 bytes, so a buffer of
    // 6 gets ERROR_MORE_DATA_RESULT.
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
    // text is written only after the whole decode, and only on success.
    if (text)
        *text = result;
    return S_OK;
}

// Shared by SetRaw and DeleteValue: binds hive, path and name as ?1 to ?3, and for a set (type
// non-zero) the type and bytes as ?4 and ?5. Type 0 marks a delete, so a delete that removed no
// row answers ERROR_FILE_NOT_FOUND_RESULT. The key check and the statement share one transaction.
Result Registry::Write(const char *sql, const RegKey &key, const QString &name, uint32_t type,
                       const QByteArray &data)
{
    if (!m_db)
        return E_FAIL;
    std::lock_guard guard(m_lock);
    if (!m_db->Begin())
        return E_FAIL;
    Result result = S_OK;
    if (!KeyExists(key.hive, key.path)) {
        result = ERROR_FILE_NOT_FOUND_RESULT;  // the key was deleted under the handle
    } else {
        SqlStatement st = m_db->Prepare(sql);
        if (!st.Valid()) {
            result = E_FAIL;
        } else {
            st.Bind(1, int64_t(key.hive));
            st.Bind(2, NotNull(key.path));
            st.Bind(3, NotNull(name));
            if (type != 0) {
                st.Bind(4, int64_t(type));
                st.Bind(5, NotNull(data));
            }
            if (!st.Run())
                result = E_FAIL;
            else if (type == 0 && m_db->Changes() == 0)
                result = ERROR_FILE_NOT_FOUND_RESULT;
        }
    }
    if (Failed(result) || !m_db->Commit()) {
        m_db->Rollback();
        // A failed step keeps its own result; only a failed commit becomes E_FAIL.
        return Failed(result) ? result : E_FAIL;
    }
    return S_OK;
}

Result Registry::SetRaw(const RegKey &key, const QString &name, uint32_t type,
                        const QByteArray &data)
{
    if (const Result fault = m_faults->Check("Registry.Set"); Failed(fault))
        return fault;
    // An existing value of the same name, compared without case, is overwritten together with its
    // type.
    return Write("INSERT OR REPLACE INTO reg_values(hive, path, name, type, data) "
                 "VALUES(?1, ?2, ?3, ?4, ?5)",
                 key, name, type, data);
}

Result Registry::SetDword(const RegKey &key, const QString &name, uint32_t value)
{
    // Stored low byte first, the layout QueryDword reads back: 513 becomes 01 02 00 00.
    QByteArray data(4, '\0');
    for (int i = 0; i < 4; ++i)
        data[i] = char((value >> (8 * i)) & 0xFF);
    return SetRaw(key, name, REG_DWORD, data);
}

// Each UTF-16 unit goes low byte first, followed by two zero bytes for the terminator, so a
// two-character text takes six bytes.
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
    if (const Result fault = m_faults->Check("Registry.DeleteValue"); Failed(fault))
        return fault;
    // Type 0 tells Write this is a delete.
    return Write("DELETE FROM reg_values WHERE hive=?1 AND path=?2 AND name=?3", key, name, 0, {});
}

Result Registry::DeleteKeyTree(Hive hive, const QString &path)
{
    if (const Result fault = m_faults->Check("Registry.DeleteKeyTree"); Failed(fault))
        return fault;
    if (!m_db)
        return E_FAIL;
    const QString normal = NormaliseKeyPath(path);
    if (normal.isEmpty())
        return E_ACCESSDENIED;  // a hive root cannot be deleted
    std::lock_guard guard(m_lock);
    if (!m_db->Begin())
        return E_FAIL;
    // A missing key sets the failure before the loop, so neither statement runs.
    Result result = KeyExists(hive, normal) ? S_OK : ERROR_FILE_NOT_FOUND_RESULT;
    // Values go first, then keys; each matches the key itself and every path starting with it plus
    // a backslash, compared lower-cased, so deleting "a\b" removes "a\b\c" but not "a\bc".
    for (const char *sql : {"DELETE FROM reg_values WHERE hive=?1 AND (path=?2 OR "
                            "lower(substr(path, 1, length(?2) + 1)) = lower(?2 || '\\'))",
                            "DELETE FROM reg_keys WHERE hive=?1 AND (path=?2 OR "
                            "lower(substr(path, 1, length(?2) + 1)) = lower(?2 || '\\'))"}) {
        if (Failed(result))
            break;
        SqlStatement st = m_db->Prepare(sql);
        if (!st.Valid()) {
            result = E_FAIL;
            break;
        }
        st.Bind(1, int64_t(hive));
        st.Bind(2, NotNull(normal));
        if (!st.Run())
            result = E_FAIL;
    }
    if (Failed(result) || !m_db->Commit()) {
        m_db->Rollback();
        return Failed(result) ? result : E_FAIL;
    }
    return S_OK;
}

}  // namespace zv
