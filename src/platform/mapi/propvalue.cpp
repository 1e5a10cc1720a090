/*
 * Builders that set one member of a property value beside its tag, lookup of a value in a row, and
 * conversion between QDateTime and file time.
 */
#include "platform/mapi/propvalue.h"

#include <limits>

namespace zv::mapi {

// Milliseconds between 1601-01-01 and 1970-01-01.
static constexpr int64_t kEpochDeltaMs = 11644473600000LL;

PropValue PropLong(uint32_t tag, int32_t value)
{
    PropValue v;
    v.ulPropTag = tag;
    v.l = value;
    return v;
}

PropValue PropString(uint32_t tag, QString value)
{
    PropValue v;
    v.ulPropTag = tag;
    v.str = std::move(value);
    return v;
}

PropValue PropBinary(uint32_t tag, QByteArray value)
{
    PropValue v;
    v.ulPropTag = tag;
    v.bin = std::move(value);
    return v;
}

PropValue PropTime(uint32_t tag, int64_t fileTime)
{
    PropValue v;
    v.ulPropTag = tag;
    v.ft = fileTime;
    return v;
}

PropValue PropError(uint32_t tag, Result code)
{
    PropValue v;
    // The id is kept and the type is replaced by PT_ERROR, so FindProp with the original tag will
    // not match this value.
    v.ulPropTag = PROP_TAG(PT_ERROR, PROP_ID(tag));
    v.l = code;
    return v;
}

const PropValue *FindProp(const Row &row, uint32_t tag)
{
    for (const PropValue &v : row) {
        if (v.ulPropTag == tag)
            return &v;
    }
    return nullptr;
}

bool FileTimeFromDateTime(const QDateTime &dateTime, int64_t *fileTime)
{
    // A file time counts 100 ns steps from 1601 in a signed 64-bit value: the milliseconds
    // since 1601 may be 0 up to the largest value whose 10,000-fold still fits.
    constexpr int64_t kMaxMsSince1601 = std::numeric_limits<int64_t>::max() / 10000;
    if (!dateTime.isValid())
        return false;
    const int64_t ms = dateTime.toMSecsSinceEpoch();
    // Example: 1970-01-01 UTC has ms 0 and gives (0 + 11644473600000) * 10000 =
    // 116444736000000000. The upper bound keeps that product within int64_t.
    if (ms < -kEpochDeltaMs || ms > kMaxMsSince1601 - kEpochDeltaMs)
        return false;
    *fileTime = (ms + kEpochDeltaMs) * 10000;
    return true;
}

int64_t FileTimeFromDateTime(const QDateTime &dateTime)
{
    int64_t fileTime = 0;
    // 0 doubles as the failure answer.
    return FileTimeFromDateTime(dateTime, &fileTime) ? fileTime : 0;
}

QDateTime DateTimeFromFileTime(int64_t fileTime)
{
    // Integer division drops the sub-millisecond part.
    return QDateTime::fromMSecsSinceEpoch(fileTime / 10000 - kEpochDeltaMs, Qt::UTC);
}

void FreeProws(RowSet *rows)
{
    if (rows)
        rows->clear();
}

}  // namespace zv::mapi
