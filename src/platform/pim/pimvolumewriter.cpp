/*
 * Writes contacts into a volume opened for creation, grouping additions in an explicit SQL
 * transaction. m_inTransaction records whether one is open, so that the destructor can roll back
 * an unfinished batch.
 */
#include "platform/pim/pimvolumewriter.h"

#include "platform/pim/pimconnection.h"

namespace zv {

PimVolumeWriter::PimVolumeWriter() = default;

PimVolumeWriter::~PimVolumeWriter()
{
    if (m_inTransaction)
        Rollback();
}

Result PimVolumeWriter::Open(const QString &path)
{
    m_connection = PimConnection::Open(path, PimConnection::Mode::CreateReadWrite);
    return m_connection ? S_OK : E_FAIL;
}

Result PimVolumeWriter::Begin()
{
    if (!m_connection || m_inTransaction || !m_connection->Exec("BEGIN IMMEDIATE"))
        return E_FAIL;
    m_inTransaction = true;
    return S_OK;
}

Result PimVolumeWriter::AddContact(const PimContactRecord &record, uint32_t *oid)
{
    if (!m_connection)
        return E_FAIL;
    std::lock_guard guard(m_connection->Lock());
    // The lock is held here because InsertContact expects its caller to hold it.
    return m_connection->InsertContact(record, oid);
}

Result PimVolumeWriter::Commit()
{
    if (!m_connection || !m_inTransaction)
        return E_FAIL;
    // The flag is cleared before COMMIT, so a failed commit that is then rolled back leaves
    // nothing marked open for the destructor to roll back again.
    m_inTransaction = false;
    if (!m_connection->Exec("COMMIT")) {
        m_connection->Exec("ROLLBACK");
        return E_FAIL;
    }
    return S_OK;
}

void PimVolumeWriter::Rollback()
{
    if (m_connection && m_inTransaction)
        m_connection->Exec("ROLLBACK");
    m_inTransaction = false;
}

}  // namespace zv
