/*
 * Reads the contacts table through one prepared statement that stays open between calls. Open
 * checks the fault plan, builds an ORDER BY clause from the sort keys, confirms the name is listed
 * in pim_databases and prepares the five-column SELECT as the cursor. ReadNextRecord steps that
 * cursor one row per call under the connection lock, and Close finalizes it. Values are read by
 * column position, so kColumns and ColumnIndex must list the columns in the same order.
 */
#include "platform/pim/pimdatabase.h"

#include "platform/pim/pimconnection.h"


namespace zv {
namespace {

// Where each property lives in the contacts table; null for properties it lacks.
const char *ColumnOf(PimPropId id)
{
    // Used only to build the sort clause; Open still refuses the record identifier even though it
    // has a column.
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

// Position in kColumns: last_name is the fourth name listed, so its index is 3.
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

PimPropVal ReadProperty(const SqlStatement &row, PimPropId id)
{
    PimPropVal value;
    value.propId = id;
    const int column = ColumnIndex(id);
    // An identifier outside the five columns, or a NULL column, comes back flagged with length 0
    // and empty text.
    if (column < 0 || row.IsNull(column)) {
        value.flags = PIM_PROPNOTFOUND;
        return value;
    }
    if (PimPropType(id) == PIM_TYPE_WSTRING) {
        value.text = row.Text(column);
        // Counts UTF-16 units plus the terminator, two bytes each: "Ann" gives (3 + 1) * 2 = 8.
        // The result is clamped because length is 16 bits.
        const qsizetype bytes = (value.text.size() + 1) * 2;
        value.length = static_cast<uint16_t>(bytes > 0xFFFF ? 0xFFFF : bytes);
        return value;
    }
    // Numeric and record-identifier types are read as an int and cast to 32 bits unsigned.
    value.ulVal = static_cast<uint32_t>(row.Int(column));
    value.length = 4;
    return value;
}

}  // namespace

PimDatabase::~PimDatabase() { Close(); }

Result PimDatabase::Open(PimVolume &volume, const QString &name,
                         const std::vector<PimSortKey> &sortOrder)
{
    // The fault is checked first, so a planned failure leaves any cursor already open in place.
    if (const Result fault = CheckFault(volume.Faults(), "Pim.OpenDatabase"); Failed(fault))
        return fault;
    // Closing before validation means every failure below leaves the object closed.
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
        // One case-insensitive sort-name key yields "sort_name COLLATE PIMNOCASE NULLS LAST, oid".
        order += (key.flags & PIM_SORT_UNKNOWNFIRST) ? " NULLS FIRST" : " NULLS LAST";
    }
    // Records that compare equal keep the order in which they were stored.
    order += ", oid";

    std::lock_guard guard(connection->Lock());
    DeviceDatabase &db = connection->Db();
    {
        // The name is only checked for presence; the cursor below always reads the contacts table.
        SqlStatement known = db.Prepare("SELECT 1 FROM pim_databases WHERE name = ?");
        known.Bind(1, name);
        if (!known.Next())
            return E_FAIL;
    }
    const QByteArray sql = QByteArray("SELECT ") + kColumns + " FROM contacts ORDER BY " + order;
    // The raw statement stays with this object until Close finalizes it.
    m_cursor = db.PrepareOwn(sql);
    if (!m_cursor)
        return E_FAIL;
    // The volume is kept only on success, so reads after a failed Open return E_FAIL.
    m_volume = &volume;
    return S_OK;
}

Result PimDatabase::ReadNextRecord(const std::vector<PimPropId> &props,
                                   std::vector<PimPropVal> &out)
{
    out.clear();
    // The connection is checked again because the volume may have been unmounted since Open.
    if (!m_cursor || !m_volume || !m_volume->Connection())
        return E_FAIL;
    if (const Result fault = CheckFault(m_volume->Faults(), "Pim.ReadRecord"); Failed(fault))
        return fault;
    std::lock_guard guard(m_volume->Connection()->Lock());
    // The cursor goes on from row to row, so it is borrowed, never reset.
    SqlStatement row = SqlStatement::Borrow(m_cursor);
    bool ok = true;
    // A false return from Next is either the end of the rows or an error; ok tells which.
    if (!row.Next(&ok))
        return ok ? PIM_E_NO_MORE_ITEMS : E_FAIL;
    out.reserve(props.size());
    for (PimPropId id : props)
        out.push_back(ReadProperty(row, id));
    return S_OK;
}

void PimDatabase::Close()
{
    // The lock is taken only while the connection still exists; once it is gone there is no lock
    // to take.
    if (m_cursor && m_volume && m_volume->Connection()) {
        std::lock_guard guard(m_volume->Connection()->Lock());
        DeviceDatabase::Finalize(m_cursor);
    } else {
        DeviceDatabase::Finalize(m_cursor);
    }
    m_cursor = nullptr;
    m_volume = nullptr;
}

}  // namespace zv
