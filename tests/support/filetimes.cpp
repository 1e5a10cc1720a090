/*
 * Turns a UTC calendar date and time into the store's file time through FileTimeFromDateTime.
 */
#include "filetimes.h"

#include "platform/mapi/propvalue.h"

#include <QDateTime>

namespace zvtest {

int64_t Utc(int year, int month, int day, int hour, int minute)
{
    return zv::mapi::FileTimeFromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC));
}

}  // namespace zvtest
