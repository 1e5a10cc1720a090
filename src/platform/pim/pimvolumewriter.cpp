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
    if (record.oid > 0x7FFFFFFFu)
        return E_INVALIDARG;
    DeviceDatabase &db = m_connection->Db();
    SqlStatement q = db.Prepare(
        "INSERT INTO contacts(oid, sort_name, first_name, last_name, sort_flags,"
        " home_phone, work_phone, mobile_phone, pager, email1, web_page, home2_phone,"
        " work2_phone, email2, car_phone, picture)"
        " VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    if (!q.Valid())
        return E_FAIL;
    // Unbound parameters are NULL: a new record identifier, absent properties.
    if (record.oid != 0)
        q.Bind(1, int64_t(record.oid));
    q.Bind(2, record.sortName).Bind(3, record.firstName).Bind(4, record.lastName);
    if (record.sortFlags)
        q.Bind(5, int64_t(*record.sortFlags));
    const QString *fields[] = {&record.homeTelephoneNumber, &record.businessTelephoneNumber,
                               &record.mobileTelephoneNumber, &record.pagerNumber,
                               &record.email1Address, &record.webPage,
                               &record.home2TelephoneNumber, &record.business2TelephoneNumber,
                               &record.email2Address, &record.carTelephoneNumber};
    for (int i = 0; i < 10; ++i)
        q.Bind(6 + i, fields[i]->isEmpty() ? QString() : *fields[i]);
    if (!record.picture.isEmpty())
        q.Bind(16, record.picture);
    if (!q.Run())
        return db.LastWasConstraint() ? E_INVALIDARG : E_FAIL;
    if (oid)
        *oid = static_cast<uint32_t>(db.LastInsertId());
    return S_OK;
}

Result PimVolumeWriter::Commit()
{
    if (!m_connection || !m_inTransaction)
        return E_FAIL;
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
