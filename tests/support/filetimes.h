#pragma once
// Message times for tests, as the store keeps them.
#include <cstdint>

namespace zvtest {

/// The store's file time (100 ns units since 1601) of year-month-day hour:minute UTC.
int64_t Utc(int year, int month, int day, int hour = 0, int minute = 0);

}  // namespace zvtest
