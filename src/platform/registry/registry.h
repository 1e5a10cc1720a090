#pragma once
// The device registry: HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE kept in registry.db of
// the device folder. Keys are backslash paths (compared without regard to case, a
// leading backslash optional); values are REG_SZ (UTF-16 text with its terminator) or
// REG_DWORD (4 bytes). Values are stored as raw bytes with their type, so a value of the
// wrong type or size can exist, just as on the device; the typed reads refuse it.
//
// Several processes may use one registry.db at once: WAL journal, a busy timeout, and
// one transaction per write. Every operation asks the FaultPlan first (names below), so
// tests can make any of them fail.
#include "platform/core/faultplan.h"
#include "platform/core/result.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>

struct sqlite3;

namespace zv {

enum class Hive : int { CurrentUser = 1, LocalMachine = 2 };

enum RegType : uint32_t { REG_SZ = 1, REG_DWORD = 4 };

inline constexpr Result ERROR_FILE_NOT_FOUND_RESULT = static_cast<Result>(0x80070002u);
inline constexpr Result ERROR_MORE_DATA_RESULT = static_cast<Result>(0x800700EAu);

/// An open key: which hive and the key's normalised path.
struct RegKey {
    Hive hive = Hive::CurrentUser;  // the root the key lives under
    QString path;                   // backslash path without leading backslash
};

class Registry {
public:
    /// Opens (creating when missing, mode 0600) the registry file. When it cannot be
    /// opened every later operation fails with E_FAIL; nothing throws.
    explicit Registry(const QString &dbPath, FaultPlan *faults = nullptr);
    ~Registry();
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    /// False when the file could not be opened or set up.
    bool IsOpen() const { return m_db != nullptr; }

    /// "open": fails with ERROR_FILE_NOT_FOUND_RESULT when the key does not exist.
    Result OpenKey(Hive hive, const QString &path, RegKey *key);
    /// "create": opens the key, creating it and its missing parents.
    Result CreateKey(Hive hive, const QString &path, RegKey *key);

    /// "query": a REG_DWORD of exactly 4 bytes. Missing value, other type or size fail
    /// and leave `value` untouched.
    Result QueryDword(const RegKey &key, const QString &name, uint32_t *value);
    /// "query": a REG_SZ whose bytes (terminator included) fit `bufferBytes`. Missing,
    /// wrong type or too long (ERROR_MORE_DATA_RESULT) fail and leave `text` untouched.
    /// The text ends at its first terminator.
    Result QueryString(const RegKey &key, const QString &name, int bufferBytes, QString *text);
    /// "query": the raw bytes and type of a value, whatever they are.
    Result QueryRaw(const RegKey &key, const QString &name, uint32_t *type, QByteArray *data);

    /// "set": writes a REG_DWORD; the key must exist (opened or created).
    Result SetDword(const RegKey &key, const QString &name, uint32_t value);
    /// "set": writes a REG_SZ with its terminator.
    Result SetString(const RegKey &key, const QString &name, const QString &text);
    /// "set": writes any type and bytes (for tools and tests that plant bad values).
    Result SetRaw(const RegKey &key, const QString &name, uint32_t type, const QByteArray &data);

    /// "deletevalue": ERROR_FILE_NOT_FOUND_RESULT when the value is not there.
    Result DeleteValue(const RegKey &key, const QString &name);
    /// "deletetree": removes the key, its subkeys and their values; a missing key fails.
    Result DeleteKeyTree(Hive hive, const QString &path);

    /// The fault plan every operation consults.
    FaultPlan &Faults() { return *m_faults; }

private:
    bool KeyExists(Hive hive, const QString &path);
    Result Write(const char *sql, const RegKey &key, const QString &name, uint32_t type,
                 const QByteArray &data);

    sqlite3 *m_db = nullptr;
    std::mutex m_lock;  // one statement at a time on the connection
    FaultPlan m_ownFaults;
    FaultPlan *m_faults;
};

/// Normalises a key path: forward or back slashes, no leading/trailing or doubled slash.
QString NormaliseKeyPath(const QString &path);

}  // namespace zv
