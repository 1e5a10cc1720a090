#include "platform/pim/pimvolumewriter.h"

#include "platform/pim/pimconnection.h"

#include <sqlite3.h>

namespace zv {
namespace {

void BindText(sqlite3_stmt *stmt, int index, const QString &text)
{
    if (text.isNull()) {
        sqlite3_bind_null(stmt, index);
        return;
    }
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(stmt, index, utf8.constData(), static_cast<int>(utf8.size()),
                      SQLITE_TRANSIENT);
}

}  // namespace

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
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_connection->Handle(),
            "INSERT INTO contacts(oid, sort_name, first_name, last_name, sort_flags,"
            " home_phone, work_phone, mobile_phone, pager, email1, web_page, home2_phone,"
            " work2_phone, email2, car_phone, picture)"
            " VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)", -1, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return E_FAIL;
    }
    if (record.oid != 0)
        sqlite3_bind_int64(stmt, 1, record.oid);
    BindText(stmt, 2, record.sortName);
    BindText(stmt, 3, record.firstName);
    BindText(stmt, 4, record.lastName);
    if (record.sortFlags)
        sqlite3_bind_int64(stmt, 5, *record.sortFlags);
    const QString *fields[] = {&record.homeTelephoneNumber, &record.businessTelephoneNumber,
                               &record.mobileTelephoneNumber, &record.pagerNumber,
                               &record.email1Address, &record.webPage,
                               &record.home2TelephoneNumber, &record.business2TelephoneNumber,
                               &record.email2Address, &record.carTelephoneNumber};
    for (int i = 0; i < 10; ++i)
        BindText(stmt, 6 + i, fields[i]->isEmpty() ? QString() : *fields[i]);
    if (!record.picture.isEmpty())
        sqlite3_bind_blob(stmt, 16, record.picture.constData(),
                          static_cast<int>(record.picture.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc == SQLITE_CONSTRAINT)
        return E_INVALIDARG;
    if (rc != SQLITE_DONE)
        return E_FAIL;
    if (oid)
        *oid = static_cast<uint32_t>(sqlite3_last_insert_rowid(m_connection->Handle()));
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
