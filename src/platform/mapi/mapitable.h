#pragma once
// A table of stores, of a folder's messages or of a message's recipients. A column the
// row's object lacks comes back as a PT_ERROR value with MAPI_E_NOT_FOUND, in its place.
//
// Small tables (stores, recipients) are read whole at the first QueryRows after the
// table was made, sorted or given new columns. A contents table is streamed: it keeps
// one statement of its own running from its first QueryRows until its last row has
// been answered (or it is sorted, given columns or released). While it runs, the
// session's connection reads one snapshot of the store, so the messages and recipient
// tables opened row by row during a load read the same state as the table and need
// no read transaction of their own each.
#include "platform/mapi/mapiunknown.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/storecore.h"

#include <QByteArray>

namespace zv::mapi {

/// A tag the table knows and the SQL expression (fixed text) that reads it.
struct TableColumn {
    uint32_t tag;      // property tag
    const char *expr;  // SQL expression over the table's rows
};

/// What a table lists: fixed SQL fragments and one bound parameter.
struct TableSource {
    const char *faultKind = "";     // name used for planned failures ("ContentsTable" ...: "Mapi.<kind>.<op>")
    const char *from = "";          // FROM ... WHERE clause, with at most one '?'
    bool hasParameter = false;      // whether `from` has the '?'
    int64_t parameter = 0;          // its value
    const TableColumn *columns = nullptr;  // the known columns, the default set in order
    int columnCount = 0;
    const char *tieBreak = "id";    // the last sort key, so the order is total
    bool streamed = false;          // read row by row from a live statement
    /// The SQL expression of a row's message id, read beside the columns so that the
    /// message a row names can be opened without a search; null when rows are no messages.
    const char *messageId = nullptr;
    /// The query for the default columns in the default order, built once by
    /// MapiTable::DefaultQuery for a kind of table opened over and over; may be null.
    const QByteArray *defaultQuery = nullptr;
};

class MapiTable : public MapiUnknown {
public:
    /// A new table with one reference.
    static MapiTable *Create(CorePtr core, const TableSource &source);

    /// Chooses the columns of later rows, in order; tags the table does not know come
    /// back as error values. Keeps the cursor.
    Result SetColumns(const TagArray &columns, uint32_t flags);
    /// Orders the rows; MAPI_E_NO_SUPPORT for a key the table cannot sort by or for
    /// categories. Moves the cursor to the first row.
    Result SortTable(const SortOrderSet &order, uint32_t flags);
    /// Answers up to `count` rows from the cursor and moves past them; an empty row set
    /// at the end of the table. E_INVALIDARG for a count below 1.
    Result QueryRows(int32_t count, uint32_t flags, RowSet *rows);
    /// The number of rows.
    Result GetRowCount(uint32_t flags, uint32_t *count);

    /// The query a table of `source` runs with its default columns and order.
    static QByteArray DefaultQuery(const TableSource &source);

protected:
    void *Cast(const Guid &iid) override;

private:
    MapiTable(CorePtr core, const TableSource &source);
    ~MapiTable() override;
    QByteArray Sql(std::vector<const TableColumn *> *known) const;
    Row ReadRow(SqlStatement &q, const std::vector<const TableColumn *> &known) const;
    Result Load();
    Result Stream(int32_t count, RowSet *rows);
    void StopStream();
    const TableColumn *Known(uint32_t tag) const;

    CorePtr m_core;
    TableSource m_source;
    TagArray m_columns;         // the columns rows carry
    QByteArray m_orderBy;       // ORDER BY clause built from known expressions; empty: the default
    bool m_defaults = true;     // neither columns nor order were chosen
    RowSet m_rows;              // loaded rows (not streamed)
    bool m_loaded = false;      // m_rows matches the columns and order
    size_t m_cursor = 0;        // index of the next row to answer
    ::sqlite3_stmt *m_statement = nullptr;  // the running statement (streamed)
    std::vector<const TableColumn *> m_known;  // per column: its source, null if unknown
    int m_entryColumn = -1;     // where PR_ENTRYID is among the columns; -1 if it is not
    bool m_ended = false;       // the streamed statement answered its last row
};

}  // namespace zv::mapi
