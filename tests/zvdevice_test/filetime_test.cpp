// The file-time conversion every imported and delivered date goes through.
#include "platform/mapi/propvalue.h"

#include <gtest/gtest.h>
#include <limits>

using namespace zv::mapi;

// Dates from outside (backups, --time) can be anything a 64-bit number holds; the
// conversion must refuse what a file time cannot hold instead of overflowing, and
// accept everything up to the last representable millisecond on both ends.
TEST(FileTime, RangeEdgesAreCheckedWithoutOverflow)
{
    constexpr int64_t kFirstMs = -11644473600000LL;                                   // 1601-01-01 UTC
    constexpr int64_t kLastMs = std::numeric_limits<int64_t>::max() / 10000 + kFirstMs;  // 30828-09-14
    const struct {
        const char *name;
        QDateTime time;
        bool ok;
        int64_t fileTime;  // expected when ok
    } cases[] = {
        {"first millisecond", QDateTime::fromMSecsSinceEpoch(kFirstMs, Qt::UTC), true, 0},
        {"before 1601", QDateTime::fromMSecsSinceEpoch(kFirstMs - 1, Qt::UTC), false, 0},
        {"1970", QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), true, 116444736000000000LL},
        {"last millisecond", QDateTime::fromMSecsSinceEpoch(kLastMs, Qt::UTC), true, 9223372036854770000LL},
        {"one past the last", QDateTime::fromMSecsSinceEpoch(kLastMs + 1, Qt::UTC), false, 0},
        {"a backup's broken date", QDateTime::fromMSecsSinceEpoch(9235016510454775LL, Qt::UTC), false, 0},
        {"far past", QDateTime::fromMSecsSinceEpoch(std::numeric_limits<int64_t>::min() / 2, Qt::UTC), false, 0},
        {"invalid", QDateTime(), false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int64_t fileTime = -1;
        EXPECT_EQ(FileTimeFromDateTime(c.time, &fileTime), c.ok);
        EXPECT_EQ(fileTime, c.ok ? c.fileTime : -1) << "untouched on failure";
        EXPECT_EQ(FileTimeFromDateTime(c.time), c.ok ? c.fileTime : 0);
        if (c.ok) {
            EXPECT_EQ(DateTimeFromFileTime(fileTime), c.time);
        }
    }
}
