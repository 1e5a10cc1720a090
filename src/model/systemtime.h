#pragma once
// A date and time in eight 16-bit parts, as messages carry it (local time).
#include <QDateTime>
#include <cstdint>

namespace zv {

struct SystemTime {
    uint16_t year = 0;          // four-digit year
    uint16_t month = 0;         // 1-12
    uint16_t dayOfWeek = 0;     // 0 Sunday - 6 Saturday
    uint16_t day = 0;           // 1-31
    uint16_t hour = 0;          // 0-23
    uint16_t minute = 0;        // 0-59
    uint16_t second = 0;        // 0-59
    uint16_t milliseconds = 0;  // 0-999

    friend bool operator==(const SystemTime &, const SystemTime &) = default;
};

/// Orders two times by year, month, day, hour, minute, second, milliseconds
/// (the day of week plays no part): negative, 0 or positive.
int CompareSystemTime(const SystemTime &a, const SystemTime &b);
/// The parts of a QDateTime, in the time zone it carries.
SystemTime SystemTimeFromDateTime(const QDateTime &dateTime);
/// A local QDateTime from the parts; invalid for an all-zero time.
QDateTime DateTimeFromSystemTime(const SystemTime &time);

}  // namespace zv
