#pragma once
// A connection to the contacts volume file, shared by the database side, the
// contacts application side and the writer. Statements are run under the
// connection's own lock, so the load thread and the user-interface thread can both
// read contact items. The file is opened the device's one way (DeviceDatabase): a file
// that is not a contacts volume is refused and left as it was.
#include "platform/core/devicedatabase.h"
#include "platform/core/result.h"
#include "platform/pim/pimcontactrecord.h"

#include <QString>
#include <memory>
#include <mutex>

namespace zv {

class PimConnection {
public:
    enum class Mode { ExistingReadOnly, CreateReadWrite };

    /// Opens `path`; ExistingReadOnly fails (nullptr) when the file is missing or is
    /// not a contacts volume, CreateReadWrite makes the file (mode 0600) and its tables
    /// and fails for a file that is not a contacts volume.
    static std::unique_ptr<PimConnection> Open(const QString &path, Mode mode);
    ~PimConnection();
    PimConnection(const PimConnection &) = delete;
    PimConnection &operator=(const PimConnection &) = delete;

    /// The database; callers hold Lock() while they use it.
    DeviceDatabase &Db() const { return *m_db; }
    /// The lock that serialises every statement on this connection.
    std::mutex &Lock() { return m_lock; }

    /// Reads one contact's names and fields (not the picture); MAPI_E_NOT_FOUND when
    /// there is no such record, E_FAIL when the volume cannot be read.
    Result ReadContact(uint32_t oid, PimContactRecord &out);
    /// Reads one contact's picture bytes (empty when it has none); MAPI_E_NOT_FOUND
    /// when there is no such record.
    Result ReadPicture(uint32_t oid, QByteArray &out);
    /// Adds one contact and gives back its record identifier (`record.oid`, or a new one
    /// when that is 0). E_INVALIDARG for an identifier above 0x7FFFFFFF or one in use;
    /// E_FAIL when the volume cannot be written. The caller holds Lock().
    Result InsertContact(const PimContactRecord &record, uint32_t *oid);
    /// Rewrites the names, fields and picture of record `oid` with those of `record`;
    /// MAPI_E_NOT_FOUND when there is no such record, E_FAIL when the volume cannot be
    /// written. The caller holds Lock().
    Result UpdateContact(uint32_t oid, const PimContactRecord &record);
    /// Runs one SQL text without results; false when it fails.
    bool Exec(const char *sql);

private:
    explicit PimConnection(std::unique_ptr<DeviceDatabase> db) : m_db(std::move(db)) {}

    std::unique_ptr<DeviceDatabase> m_db;  // the open volume
    std::mutex m_lock;                     // one statement at a time
};

/// What pim.vol is, for opening it: its application id, tables and steps.
const DatabaseKind &PimDatabaseKind();

}  // namespace zv
