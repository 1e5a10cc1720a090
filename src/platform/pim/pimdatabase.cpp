#include "platform/pim/pimdatabase.h"

#include "platform/pim/pimconnection.h"

#include <sqlite3.h>

namespace zv {
namespace {

// Where each property lives in the contacts table; null for properties it lacks.
const char *ColumnOf(PimPropId id)
{
    switch (id) {
    case PIM_PROP_RECORD_ID: return "oid";
    case PIM_PROP_SORT_NAME: return "sort_name";
    case PIM_PROP_FIRST_NAME: return "first_name";
    case PIM_PROP_LAST_NAME: return "last_name";
    case PIM_PROP_SORT_FLAGS: return "sort_flags";
    default: return nullptr;
    }
}

constexpr const char *kColumns = "oid, sort_name, first_name, last_name, sort_flags";

int ColumnIndex(PimPropId id)
{
    switch (id) {
    case PIM_PROP_RECORD_ID: return 0;
    case PIM_PROP_SORT_NAME: return 1;
    case PIM_PROP_FIRST_NAME: return 2;
    case PIM_PROP_LAST_NAME: return 3;
    case PIM_PROP_SORT_FLAGS: return 4;
    default: return -1;
    }
}

PimPropVal ReadProperty(sqlite3_stmt *stmt, PimPropId id)
{
    PimPropVal value;
    value.propId = id;
    const int column = ColumnIndex(id);
    if (column < 0 || sqlite3_column_type(stmt, column) == SQLITE_NULL) {
        value.flags = PIM_PROPNOTFOUND;
        return value;
    }
    if (PimPropType(id) == PIM_TYPE_WSTRING) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, column));
        value.text = QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
        const qsizetype bytes = (value.text.size() + 1) * 2;
        value.length = static_cast<uint16_t>(bytes > 0xFFFF ? 0xFFFF : bytes);
        return value;
    }
    value.ulVal = static_cast<uint32_t>(sqlite3_column_int64(stmt, column));
    value.length = 4;
    return value;
}

}  // namespace

PimDatabase::~PimDatabase() { Close(); }

Result PimDatabase::Open(PimVolume &volume, const QString &name,
                         const std::vector<PimSortKey> &sortOrder)
{
    if (const Result fault = CheckFault(volume.Faults(), "pim.OpenDatabase"); Failed(fault))
        return fault;
    Close();
    PimConnection *connection = volume.Connection();
    if (!connection)
        return E_FAIL;
    if (sortOrder.empty())
        return E_INVALIDARG;
    QByteArray order;
    for (const PimSortKey &key : sortOrder) {
        const char *column = ColumnOf(key.propId);
        if (!column || key.propId == PIM_PROP_RECORD_ID)
            return E_INVALIDARG;
        if (!order.isEmpty())
            order += ", ";
        order += column;
        if (key.flags & PIM_SORT_CASEINSENSITIVE)
            order += " COLLATE PIMNOCASE";
        order += (key.flags & PIM_SORT_UNKNOWNFIRST) ? " NULLS FIRST" : " NULLS LAST";
    }
    // Records that compare equal keep the order in which they were stored.
    order += ", oid";

    std::lock_guard guard(connection->Lock());
    sqlite3 *db = connection->Handle();
    sqlite3_stmt *probe = nullptr;
    bool known = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM pim_databases WHERE name = ?", -1, &probe,
                           nullptr) == SQLITE_OK) {
        const QByteArray utf8 = name.toUtf8();
        sqlite3_bind_text(probe, 1, utf8.constData(), static_cast<int>(utf8.size()),
                          SQLITE_TRANSIENT);
        known = sqlite3_step(probe) == SQLITE_ROW;
    }
    sqlite3_finalize(probe);
    if (!known)
        return E_FAIL;
    const QByteArray sql = QByteArray("SELECT ") + kColumns + " FROM contacts ORDER BY " + order;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &m_cursor, nullptr) != SQLITE_OK) {
        m_cursor = nullptr;
        return E_FAIL;
    }
    m_volume = &volume;
    return S_OK;
}

Result PimDatabase::ReadNextRecord(const std::vector<PimPropId> &props,
                                   std::vector<PimPropVal> &out)
{
    out.clear();
    if (!m_cursor || !m_volume || !m_volume->Connection())
        return E_FAIL;
    if (const Result fault = CheckFault(m_volume->Faults(), "pim.ReadRecord"); Failed(fault))
        return fault;
    std::lock_guard guard(m_volume->Connection()->Lock());
    const int rc = sqlite3_step(m_cursor);
    if (rc == SQLITE_DONE)
        return PIM_E_NO_MORE_ITEMS;
    if (rc != SQLITE_ROW)
        return E_FAIL;
    out.reserve(props.size());
    for (PimPropId id : props)
        out.push_back(ReadProperty(m_cursor, id));
    return S_OK;
}

void PimDatabase::Close()
{
    if (m_cursor && m_volume && m_volume->Connection()) {
        std::lock_guard guard(m_volume->Connection()->Lock());
        sqlite3_finalize(m_cursor);
    } else {
        sqlite3_finalize(m_cursor);
    }
    m_cursor = nullptr;
    m_volume = nullptr;
}

}  // namespace zv
