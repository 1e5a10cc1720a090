#pragma once
// Creates a contacts volume and adds contacts to it, in one transaction per batch.
// The program itself never writes the volume; zvdevice and the tests do.
#include "platform/core/result.h"
#include "platform/pim/pimcontactrecord.h"

#include <QString>
#include <memory>

namespace zv {

class PimConnection;

class PimVolumeWriter {
public:
    PimVolumeWriter();
    ~PimVolumeWriter();

    /// Opens `path`, creating the file (mode 0600) and its tables when missing; an
    /// existing volume keeps its contacts. E_FAIL when it cannot be made.
    Result Open(const QString &path);
    /// Starts a transaction; E_FAIL when not open or one is running.
    Result Begin();
    /// Adds one contact and gives back its record identifier (`record.oid`, or a new
    /// one when that is 0). E_INVALIDARG for an identifier above 0x7FFFFFFF or one in
    /// use; E_FAIL when not open.
    Result AddContact(const PimContactRecord &record, uint32_t *oid = nullptr);
    /// Commits the running transaction; E_FAIL (nothing kept) when it cannot.
    Result Commit();
    /// Drops everything added since Begin.
    void Rollback();

private:
    std::unique_ptr<PimConnection> m_connection;  // the volume being written
    bool m_inTransaction = false;                 // between Begin and Commit/Rollback
};

}  // namespace zv
