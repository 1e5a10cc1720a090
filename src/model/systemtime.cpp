/*
 * Converts between SystemTime parts and QDateTime, and orders two times part by part.
 */
#include "model/systemtime.h"

#include <tuple>

namespace zv {

int CompareSystemTime(const SystemTime &a, const SystemTime &b)
{
    // std::tie compares lexicographically, so the year decides first and milliseconds last.
    const auto ka = std::tie(a.year, a.month, a.day, a.hour, a.minute, a.second, a.milliseconds);
    const auto kb = std::tie(b.year, b.month, b.day, b.hour, b.minute, b.second, b.milliseconds);
    if (ka < kb)
        return -1;
    return ka == kb ? 0 : 1;
}

SystemTime SystemTimeFromDateTime(const QDateTime &dateTime)
{
    SystemTime t;
    if (!dateTime.isValid())
        return t;
    const QDate d = dateTime.date();
    const QTime tm = dateTime.time();
    t.year = static_cast<uint16_t>(d.year());
    t.month = static_cast<uint16_t>(d.month());
    // Qt numbers Monday 1 to Sunday 7; the remainder makes Sunday 0 (7 % 7 = 0) while Saturday
    // stays 6.
    t.dayOfWeek = static_cast<uint16_t>(d.dayOfWeek() % 7);
    t.day = static_cast<uint16_t>(d.day());
    t.hour = static_cast<uint16_t>(tm.hour());
    t.minute = static_cast<uint16_t>(tm.minute());
    t.second = static_cast<uint16_t>(tm.second());
    t.milliseconds = static_cast<uint16_t>(tm.msec());
    return t;
}

QDateTime DateTimeFromSystemTime(const SystemTime &time)
{
    const QDate date(time.year, time.month, time.day);
    const QTime clock(time.hour, time.minute, time.second, time.milliseconds);
    // An all-zero time has month 0, which is an invalid date, so it yields an invalid QDateTime.
    if (!date.isValid() || !clock.isValid())
        return {};
    return QDateTime(date, clock, Qt::LocalTime);
}

}  // namespace zv
