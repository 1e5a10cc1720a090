#include "platform/mapi/propvalue.h"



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

int64_t FileTimeFromDateTime(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return 0;
    return (dateTime.toMSecsSinceEpoch() + kEpochDeltaMs) * 10000;
}

QDateTime DateTimeFromFileTime(int64_t fileTime)
{
    return QDateTime::fromMSecsSinceEpoch(fileTime / 10000 - kEpochDeltaMs, Qt::UTC);
}

void FreeProws(RowSet *rows)
{
    if (rows)
        rows->clear();
}

}  // namespace zv::mapi
