#include "store/localtimeconverter.h"

#include "platform/mapi/mapidefs.h"
#include "store/storerows.h"

#include <QDateTime>
#include <ctime>

namespace zv {

using namespace mapi;

LocalTimeConverter::LocalTimeConverter()
{
    // localtime_r() looks the zone up only on its first use; tzset() makes it look
    // again now, as the plain conversion does before every value.
    tzset();
}

SystemTime LocalTimeConverter::Convert(const PropValue &value) const
{
    if (PROP_TYPE(value.ulPropTag) != PT_SYSTIME)
        return {};
    const qint64 ms = DateTimeFromFileTime(value.ft).toMSecsSinceEpoch();
    // Inside 1970..2038 Qt converts with the same localtime_r(); outside it has rules
    // of its own, so those times take the plain way.
    constexpr qint64 kLastFastMs = qint64(0x7fffffff) * 1000 + 999;
    if (ms < 0 || ms > kLastFastMs)
        return LocalTimeOf(value);
    const time_t seconds = time_t(ms / 1000);
    tm local{};
    if (!localtime_r(&seconds, &local) || local.tm_sec > 59)  // a leap second: the plain way
        return LocalTimeOf(value);
    SystemTime t;
    t.year = static_cast<uint16_t>(local.tm_year + 1900);
    t.month = static_cast<uint16_t>(local.tm_mon + 1);
    t.dayOfWeek = static_cast<uint16_t>(local.tm_wday);
    t.day = static_cast<uint16_t>(local.tm_mday);
    t.hour = static_cast<uint16_t>(local.tm_hour);
    t.minute = static_cast<uint16_t>(local.tm_min);
    t.second = static_cast<uint16_t>(local.tm_sec);
    t.milliseconds = static_cast<uint16_t>(ms % 1000);
    return t;
}

}  // namespace zv
