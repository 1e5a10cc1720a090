#pragma once
// Property values, rows and row sets as the store hands them out. A value the object
// lacks comes back with the PT_ERROR type in its tag and the error code in `l`, so a
// caller that checks tags sees the gap.
#include "platform/mapi/mapidefs.h"
#include "platform/core/result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <vector>

namespace zv::mapi {

struct PropValue {
    uint32_t ulPropTag = 0;  // property id (high word) and type (low word)
    int32_t l = 0;           // PT_LONG and PT_BOOLEAN value; the code for PT_ERROR
    int64_t ft = 0;          // PT_SYSTIME (100 ns units since 1601-01-01 UTC) and PT_I8
    QString str;             // PT_UNICODE value
    QByteArray bin;          // PT_BINARY value (entry identifiers)
};

using Row = std::vector<PropValue>;     // one row: the values of the set columns, in order
using RowSet = std::vector<Row>;        // rows answered by one QueryRows
using TagArray = std::vector<uint32_t>; // a list of property tags

struct SortOrder {
    uint32_t ulPropTag = 0;  // the column to sort by
    uint32_t ulOrder = TABLE_SORT_ASCEND;  // TABLE_SORT_ASCEND or TABLE_SORT_DESCEND
};

struct SortOrderSet {
    std::vector<SortOrder> sorts;  // sort keys, most significant first
    uint32_t cCategories = 0;      // grouped keys; only 0 is supported
    uint32_t cExpanded = 0;        // expanded categories; only 0 is supported
};

/// A long value.
PropValue PropLong(uint32_t tag, int32_t value);
/// A wide-string value.
PropValue PropString(uint32_t tag, QString value);
/// A binary value.
PropValue PropBinary(uint32_t tag, QByteArray value);
/// A time value in file-time units.
PropValue PropTime(uint32_t tag, int64_t fileTime);
/// The error value standing in for `tag`: its id with PT_ERROR, `code` in `l`.
PropValue PropError(uint32_t tag, Result code = MAPI_E_NOT_FOUND);

/// The first value in `row` whose tag is exactly `tag`; null when none is.
const PropValue *FindProp(const Row &row, uint32_t tag);

/// File time (100 ns since 1601 UTC) of a date and time; 0 for an invalid one and for
/// one outside the file-time range (1601-01-01 to 30828-09-14 02:48:05.477 UTC).
int64_t FileTimeFromDateTime(const QDateTime &dateTime);
/// The same conversion, checked: false (and `fileTime` untouched) for an invalid date
/// or one outside the file-time range; never overflows.
bool FileTimeFromDateTime(const QDateTime &dateTime, int64_t *fileTime);
/// UTC date and time of a file time.
QDateTime DateTimeFromFileTime(int64_t fileTime);

/// Frees a row set (the store's free call; value types make it a clear).
void FreeProws(RowSet *rows);

}  // namespace zv::mapi
