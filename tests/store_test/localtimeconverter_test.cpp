// The load's local-time conversion must give exactly what the plain conversion gives:
// message times, their order to the second and the day separators depend on it.
#include "platform/mapi/mapidefs.h"
#include "platform/mapi/propvalue.h"
#include "store/localtimeconverter.h"
#include "store/storerows.h"

#include <QByteArray>
#include <QDateTime>
#include <ctime>
#include <string>
#include <gtest/gtest.h>

using namespace zv;
using namespace zv::mapi;

namespace {

// Sets TZ for the life of the object ("" unsets it: the system's zone file) and puts
// the previous value back.
class ZoneScope {
public:
    explicit ZoneScope(const char *zone)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_old(qgetenv("TZ"))
    {
        if (*zone)
            qputenv("TZ", zone);
        else
            qunsetenv("TZ");
        tzset();
    }
    ~ZoneScope()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

PropValue TimeAt(qint64 msSinceEpoch)
{
    return PropTime(PR_MESSAGE_DELIVERY_TIME,
                    FileTimeFromDateTime(QDateTime::fromMSecsSinceEpoch(msSinceEpoch, Qt::UTC)));
}

long OffsetAt(qint64 seconds)
{
    const time_t t = time_t(seconds);
    tm local{};
    localtime_r(&t, &local);
    return local.tm_gmtoff;
}

void ExpectSame(const LocalTimeConverter &converter, qint64 ms)
{
    const PropValue value = TimeAt(ms);
    const SystemTime fast = converter.Convert(value);
    const SystemTime plain = LocalTimeOf(value);
    EXPECT_EQ(fast, plain) << "ms since 1970: " << ms << " fast " << fast.year << '-' << fast.month << '-'
                           << fast.day << ' ' << fast.hour << ':' << fast.minute << ':' << fast.second
                           << " plain " << plain.year << '-' << plain.month << '-' << plain.day << ' '
                           << plain.hour << ':' << plain.minute << ':' << plain.second;
}

struct Zone {
    const char *name;  // TZ ("" the system's zone file)
    int changes;       // DST changes in 2024 and 2025 (-1: not known beforehand)
};

class LocalTimeConverterZones : public testing::TestWithParam<Zone> {};

// Every zone shape the phone may be set to (whole and half-hour offsets, DST north and
// south, a negative DST, 45-minute steps, the system's own zone file) converts alike:
// across two years, at every DST change to the second, and at the ends of the range.
TEST_P(LocalTimeConverterZones, AgreesWithThePlainConversion)
{
    const ZoneScope zone(GetParam().name);
    const LocalTimeConverter converter;
    const qint64 from = QDateTime(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    const qint64 to = QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
    int changes = 0;
    qint64 previous = from;
    for (qint64 s = from; s <= to; s += 7919) {
        ExpectSame(converter, s * 1000 + (s % 1000));
        if (OffsetAt(s) != OffsetAt(previous)) {
            // Find the change to the second and check both sides of it.
            qint64 before = previous;
            qint64 after = s;
            while (after - before > 1) {
                const qint64 mid = before + (after - before) / 2;
                (OffsetAt(mid) == OffsetAt(before) ? before : after) = mid;
            }
            ++changes;
            for (const qint64 ms : {before * 1000, before * 1000 + 999, after * 1000, after * 1000 + 1})
                ExpectSame(converter, ms);
        }
        previous = s;
    }
    if (GetParam().changes >= 0) {
        EXPECT_EQ(changes, GetParam().changes) << "the walk must reach every change it checks";
    }
    const qint64 lastFast = qint64(0x7fffffff) * 1000;
    for (const qint64 ms : {qint64(0), qint64(999), qint64(-1), qint64(-86400000) * 365 * 70, lastFast,
                            lastFast + 999, lastFast + 1000, qint64(253402300799000)})
        ExpectSame(converter, ms);
    const PropValue notATime = PropString(PR_SUBJECT, QStringLiteral("12:00"));
    EXPECT_EQ(converter.Convert(notATime), SystemTime{});
}

INSTANTIATE_TEST_SUITE_P(Zones, LocalTimeConverterZones,
                         testing::Values(Zone{"", -1}, Zone{"UTC", 0}, Zone{"Europe/Berlin", 4},
                                         Zone{"America/New_York", 4}, Zone{"Australia/Sydney", 4},
                                         Zone{"Australia/Lord_Howe", 4}, Zone{"Asia/Kolkata", 0},
                                         Zone{"America/St_Johns", 4}, Zone{"Pacific/Chatham", 4},
                                         Zone{"Europe/Dublin", 4}, Zone{"Africa/Casablanca", 4}),
                         [](const testing::TestParamInfo<Zone> &info) {
                             std::string name = *info.param.name ? info.param.name : "SystemZoneFile";
                             for (char &c : name) {
                                 if (c == '/')
                                     c = '_';
                             }
                             return name;
                         });

// The zone is the one set when the converter is made: a load started after the user
// changed zones shows the new local times.
TEST(LocalTimeConverter, TakesTheZoneSetWhenMade)
{
    const qint64 ms = QDateTime(QDate(2025, 7, 1), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
    SystemTime inBerlin;
    {
        const ZoneScope zone("Europe/Berlin");
        inBerlin = LocalTimeConverter().Convert(TimeAt(ms));
    }
    SystemTime inNewYork;
    {
        const ZoneScope zone("America/New_York");
        inNewYork = LocalTimeConverter().Convert(TimeAt(ms));
    }
    EXPECT_EQ(inBerlin.hour, 14);
    EXPECT_EQ(inNewYork.hour, 8);
}

}  // namespace
