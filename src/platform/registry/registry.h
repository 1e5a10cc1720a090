#pragma once
// The device registry: HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE kept in registry.db of
// the device folder. Keys are backslash paths (compared without regard to case, a
// leading backslash optional); values are REG_SZ (UTF-16 text with its terminator) or
// REG_DWORD (4 bytes). Values are stored as raw bytes with their type, so a value of the
// wrong type or size can exist, just as on the device; the typed reads refuse it.
//
// Several processes may use one registry.db at once: the file is opened the device's
// one way (DeviceDatabase: WAL journal, the busy timeout, refused when it is not a
// registry), with one transaction per write. Every operation asks the FaultPlan first
// (kRegistryFaultPoints), so tests can make any of them fail.
#include "platform/core/devicedatabase.h"
#include "platform/core/faultplan.h"
#include "platform/core/result.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>

namespace zv {

/// The fault points the registry offers, one per operation.
inline constexpr std::string_view kRegistryFaultPoints[] = {
    "Registry.OpenKey", "Registry.CreateKey", "Registry.Query",
    "Registry.Set", "Registry.DeleteValue", "Registry.DeleteKeyTree",
};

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
    /// opened, or is not a registry (another program's file, left untouched), every
    /// later operation fails with E_FAIL; nothing throws.
    explicit Registry(const QString &dbPath, FaultPlan *faults = nullptr);
    ~Registry();
    Registry(const Registry &) = delete;
    Registry &operator=(const Registry &) = delete;

    /// False when the file could not be opened or set up.
    bool IsOpen() const { return m_db != nullptr; }
    /// True when the file could only be opened for reading (a read-only device): every
    /// write fails, reads answer what the file holds.
    bool ReadOnly() const { return m_db && m_db->ReadOnly(); }

    /// "Registry.OpenKey": fails with ERROR_FILE_NOT_FOUND_RESULT when the key does not exist.
    Result OpenKey(Hive hive, const QString &path, RegKey *key);
    /// "Registry.CreateKey": opens the key, creating it and its missing parents.
    Result CreateKey(Hive hive, const QString &path, RegKey *key);

    /// "Registry.Query": a REG_DWORD of exactly 4 bytes. Missing value, other type or size fail
    /// and leave `value` untouched.
    Result QueryDword(const RegKey &key, const QString &name, uint32_t *value);
    /// "Registry.Query": a REG_SZ whose bytes (terminator included) fit `bufferBytes`. Missing,
    /// wrong type or too long (ERROR_MORE_DATA_RESULT) fail and leave `text` untouched.
    /// The text ends at its first terminator.
    Result QueryString(const RegKey &key, const QString &name, int bufferBytes, QString *text);
    /// "Registry.Query": the raw bytes and type of a value, whatever they are.
    Result QueryRaw(const RegKey &key, const QString &name, uint32_t *type, QByteArray *data);

    /// "Registry.Set": writes a REG_DWORD; the key must exist (opened or created).
    Result SetDword(const RegKey &key, const QString &name, uint32_t value);
    /// "Registry.Set": writes a REG_SZ with its terminator.
    Result SetString(const RegKey &key, const QString &name, const QString &text);
    /// "Registry.Set": writes any type and bytes (for tools and tests that plant bad values).
    Result SetRaw(const RegKey &key, const QString &name, uint32_t type, const QByteArray &data);

    /// "Registry.DeleteValue": ERROR_FILE_NOT_FOUND_RESULT when the value is not there.
    Result DeleteValue(const RegKey &key, const QString &name);
    /// "Registry.DeleteKeyTree": removes the key, its subkeys and their values; a missing key fails.
    Result DeleteKeyTree(Hive hive, const QString &path);

    /// The fault plan every operation consults.
    FaultPlan &Faults() { return *m_faults; }

private:
    bool KeyExists(Hive hive, const QString &path);
    Result Write(const char *sql, const RegKey &key, const QString &name, uint32_t type,
                 const QByteArray &data);

    std::unique_ptr<DeviceDatabase> m_db;    // null when the file could not be opened
    std::mutex m_lock;                       // one statement at a time on the connection
    FaultPlan m_ownFaults{kRegistryFaultPoints};  // used when no plan is given
    FaultPlan *m_faults;                     // the plan every operation asks
};

/// What registry.db is, for opening it: its application id, tables and steps.
const DatabaseKind &RegistryDatabaseKind();

/// Normalises a key path: forward or back slashes, no leading/trailing or doubled slash.
QString NormaliseKeyPath(const QString &path);

}  // namespace zv
