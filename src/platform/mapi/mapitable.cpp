/*
 * Answers table rows from the store database. The query joins the source's fixed SQL fragments
 * with the chosen columns and order, and rows are either read whole into m_rows or stepped from a
 * statement kept running between QueryRows calls. SetColumns and SortTable stop that statement and
 * mark the loaded rows stale. A running statement is registered in the core's streams map. Once
 * that statement is parked, the next Stream prepares the query again and skips the m_cursor rows
 * already answered.
 */
#include "platform/mapi/mapitable.h"

#include <algorithm>

namespace zv::mapi {

namespace {

// The source's column for `tag`; null when the table does not know it.
const TableColumn *KnownColumn(const TableSource &source, uint32_t tag)
{
    for (int i = 0; i < source.columnCount; ++i) {
        if (source.columns[i].tag == tag)
            return &source.columns[i];
    }
    return nullptr;
}

// The source's default columns, in order.
TagArray DefaultColumns(const TableSource &source)
{
    TagArray columns;
    columns.reserve(size_t(source.columnCount));
    for (int i = 0; i < source.columnCount; ++i)
        columns.push_back(source.columns[i].tag);
    return columns;
}

// The query for `columns` over the source's rows in `orderBy` (empty: the tie-break
// alone); `known` gets each column's source, null for one the table does not know.
QByteArray BuildQuery(const TableSource &source, const TagArray &columns, const QByteArray &orderBy,
                      std::vector<const TableColumn *> *known)
{
    QByteArray sql("SELECT ");
    for (size_t i = 0; i < columns.size(); ++i) {
        const TableColumn *column = KnownColumn(source, columns[i]);
        known->push_back(column);
        if (i > 0)
            sql += ", ";
        // An unknown tag still takes its slot as NULL, so result column i stays columns[i].
        sql += column ? column->expr : "NULL";
    }
    // The message id follows the chosen columns, at index columns.size().
    if (source.messageId) {
        sql += ", ";
        sql += source.messageId;
    }
    sql += ' ';
    sql += source.from;
    // Example: columns {a tag with expr x, an unknown tag}, from "FROM t" and tie-break "id" give
    // "SELECT x, NULL FROM t ORDER BY id". A clause from SortTable brings its own ORDER BY.
    if (orderBy.isEmpty()) {
        sql += " ORDER BY ";
        sql += source.tieBreak;
    } else {
        sql += orderBy;
    }
    return sql;
}

}  // namespace

MapiTable *MapiTable::Create(CorePtr core, const TableSource &source)
{
    return new MapiTable(std::move(core), source);
}

MapiTable::MapiTable(CorePtr core, const TableSource &source)
    : m_core(std::move(core))
    , m_source(source)
    , m_columns(DefaultColumns(source))
{
}

QByteArray MapiTable::DefaultQuery(const TableSource &source)
{
    std::vector<const TableColumn *> known;
    return BuildQuery(source, DefaultColumns(source), QByteArray(), &known);
}

MapiTable::~MapiTable()
{
    // Drops this table's finalizer from the core's streams, so parking never calls into a deleted
    // table.
    StopStream();
}

void *MapiTable::Cast(const Guid &iid)
{
    return iid == IID_IMAPITable ? this : nullptr;
}

const TableColumn *MapiTable::Known(uint32_t tag) const
{
    return KnownColumn(m_source, tag);
}

Result MapiTable::SetColumns(const TagArray &columns, uint32_t)
{
    if (const Result r = m_core->Check(m_source.faultKind, "SetColumns"); r != S_OK)
        return r;
    if (columns.empty())
        return E_INVALIDARG;
    // The running statement reads the old columns. m_cursor stays, so reading resumes at the same
    // row index.
    StopStream();
    m_columns = columns;
    m_defaults = false;
    m_loaded = false;
    m_ended = false;
    return S_OK;
}

Result MapiTable::SortTable(const SortOrderSet &order, uint32_t)
{
    if (const Result r = m_core->Check(m_source.faultKind, "SortTable"); r != S_OK)
        return r;
    if (order.cCategories != 0)
        return MAPI_E_NO_SUPPORT;
    QByteArray clause(" ORDER BY ");
    // The tie-break takes the last key's direction. One descending key with expr x and tie-break
    // "id" give " ORDER BY x DESC, id DESC"; no keys give " ORDER BY id ASC".
    const char *lastDirection = " ASC";
    for (const SortOrder &key : order.sorts) {
        const TableColumn *column = Known(key.ulPropTag);
        // Returning here leaves the previous order and state untouched.
        if (!column || key.ulOrder > TABLE_SORT_DESCEND)
            return MAPI_E_NO_SUPPORT;
        lastDirection = key.ulOrder == TABLE_SORT_DESCEND ? " DESC" : " ASC";
        clause += column->expr;
        clause += lastDirection;
        clause += ", ";
    }
    clause += m_source.tieBreak;
    clause += lastDirection;
    StopStream();
    m_orderBy = clause;
    m_defaults = false;
    m_loaded = false;
    m_ended = false;
    m_cursor = 0;
    return S_OK;
}

QByteArray MapiTable::Sql(std::vector<const TableColumn *> *known) const
{
    known->clear();
    // This path is taken only in the default state, where m_columns equals the source's columns in
    // order. Debug builds check the cached text against BuildQuery.
    if (m_defaults && m_source.defaultQuery) {
        for (int i = 0; i < m_source.columnCount; ++i)
            known->push_back(&m_source.columns[i]);
#ifndef NDEBUG
        std::vector<const TableColumn *> built;
        Q_ASSERT(*m_source.defaultQuery == BuildQuery(m_source, m_columns, m_orderBy, &built));
        Q_ASSERT(built == *known);
#endif
        return *m_source.defaultQuery;
    }
    return BuildQuery(m_source, m_columns, m_orderBy, known);
}

Row MapiTable::ReadRow(SqlStatement &q, const std::vector<const TableColumn *> &known) const
{
    Row row;
    row.reserve(m_columns.size());
    for (size_t i = 0; i < m_columns.size(); ++i) {
        const uint32_t tag = m_columns[i];
        const int col = static_cast<int>(i);
        // Unknown columns and SQL NULLs become MAPI_E_NOT_FOUND error values in place.
        if (!known[i] || q.IsNull(col)) {
            row.push_back(PropError(tag));
            continue;
        }
        // PT_SYSTIME and PT_I8 keep all 64 bits; any other type gets the integer cast to int32_t.
        switch (PROP_TYPE(tag)) {
        case PT_UNICODE: row.push_back(PropString(tag, q.Text(col))); break;
        case PT_BINARY: row.push_back(PropBinary(tag, q.Blob(col))); break;
        case PT_SYSTIME:
        case PT_I8: row.push_back(PropTime(tag, q.Int(col))); break;
        default: row.push_back(PropLong(tag, static_cast<int32_t>(q.Int(col)))); break;
        }
    }
    return row;
}

Result MapiTable::Load()
{
    std::vector<const TableColumn *> known;
    const QByteArray sql = Sql(&known);
    std::lock_guard guard(m_core->lock);
    SqlStatement q = m_core->db->Prepare(sql);
    if (!q.Valid())
        return E_FAIL;
    if (m_source.hasParameter)
        q.Bind(1, m_source.parameter);
    m_rows.clear();
    bool ok = true;
    while (q.Next(&ok))
        m_rows.push_back(ReadRow(q, known));
    // m_loaded stays false, so the next call loads again.
    if (!ok)
        return E_FAIL;
    m_loaded = true;
    return S_OK;
}

void MapiTable::StopStream()
{
    if (!m_statement)
        return;
    std::lock_guard guard(m_core->lock);
    // The finalizer is erased before the statement is finalized, so a later park cannot finalize
    // it twice.
    m_core->streams.erase(this);
    StoreDatabase::Finalize(std::exchange(m_statement, nullptr));
}

Result MapiTable::Stream(int32_t count, RowSet *rows)
{
    std::lock_guard guard(m_core->lock);
    // After a clean end, calls answer no rows until a sort or a column change clears m_ended.
    if (m_ended)
        return S_OK;
    if (!m_statement) {
        // (Re)start and skip the rows already answered.
        m_statement = m_core->db->PrepareOwn(Sql(&m_known));
        if (!m_statement)
            return E_FAIL;
        const auto entry = std::find(m_columns.begin(), m_columns.end(), PR_ENTRYID);
        m_entryColumn = m_source.messageId && entry != m_columns.end() ? int(entry - m_columns.begin()) : -1;
        // ParkStreams may call this finalizer. It nulls m_statement while m_ended stays false, so
        // the next call restarts here.
        m_core->streams[this] = [this] { StoreDatabase::Finalize(std::exchange(m_statement, nullptr)); };
        SqlStatement q = SqlStatement::Borrow(m_statement);
        if (m_source.hasParameter)
            q.Bind(1, m_source.parameter);
        // Example: with m_cursor 25, the statement steps past 25 rows. If fewer rows exist now,
        // the table ends with no rows answered.
        for (size_t skipped = 0; skipped < m_cursor; ++skipped) {
            bool ok = true;
            if (!q.Next(&ok)) {
                // Only a clean end marks the table ended; after a failure the next call prepares
                // again.
                m_ended = ok;
                m_core->streams.erase(this);
                StoreDatabase::Finalize(std::exchange(m_statement, nullptr));
                return ok ? S_OK : E_FAIL;
            }
        }
    }
    SqlStatement q = SqlStatement::Borrow(m_statement);
    while (count-- > 0) {
        bool ok = true;
        if (!q.Next(&ok)) {
            // The end (or a failure): give the snapshot back at once.
            m_core->streams.erase(this);
            StoreDatabase::Finalize(std::exchange(m_statement, nullptr));
            m_ended = ok;
            return ok ? S_OK : E_FAIL;
        }
        rows->push_back(ReadRow(q, m_known));
        ++m_cursor;
        // A row whose entry came back as an error value is skipped. Otherwise its entry and its
        // message id go to lastAnswered.
        if (m_entryColumn >= 0 && rows->back()[size_t(m_entryColumn)].ulPropTag == PR_ENTRYID)
            m_core->lastAnswered = {rows->back()[size_t(m_entryColumn)].bin, q.Int(int(m_columns.size()))};
    }
    return S_OK;
}

Result MapiTable::QueryRows(int32_t count, uint32_t, RowSet *rows)
{
    if (!rows)
        return E_INVALIDARG;
    // The rows are cleared first, so every failure answers an empty set.
    rows->clear();
    if (const Result r = m_core->Check(m_source.faultKind, "QueryRows"); r != S_OK)
        return r;
    if (count < 1)
        return E_INVALIDARG;
    if (m_source.streamed)
        return Stream(count, rows);
    if (!m_loaded) {
        if (const Result r = Load(); r != S_OK)
            return r;
    }
    // Rows are moved out of m_rows. Any sort or column change reloads before an index could be
    // read again.
    while (count-- > 0 && m_cursor < m_rows.size())
        rows->push_back(std::move(m_rows[m_cursor++]));
    return S_OK;
}

Result MapiTable::GetRowCount(uint32_t, uint32_t *count)
{
    if (!count)
        return E_INVALIDARG;
    if (const Result r = m_core->Check(m_source.faultKind, "GetRowCount"); r != S_OK)
        return r;
    if (m_source.streamed) {
        std::lock_guard guard(m_core->lock);
        // The count comes from a separate COUNT(*) over `from`, not from the running statement.
        SqlStatement q = m_core->db->Prepare(QByteArray("SELECT COUNT(*) ") + m_source.from);
        if (m_source.hasParameter)
            q.Bind(1, m_source.parameter);
        if (!q.Next())
            return E_FAIL;
        *count = static_cast<uint32_t>(q.Int(0));
        return S_OK;
    }
    if (!m_loaded) {
        if (const Result r = Load(); r != S_OK)
            return r;
    }
    *count = static_cast<uint32_t>(m_rows.size());
    return S_OK;
}

}  // namespace zv::mapi
