#include "store/snapshotstamps.h"

#include "platform/core/devicedatabase.h"
#include "platform/mapi/storedatabase.h"
#include "platform/pim/pimconnection.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cstdlib>

namespace zv {
namespace {

// "v<schema> g<generation> c<counter>" from a counter table; empty when unreadable.
QString CounterStamp(DeviceDatabase &db, const QByteArray &sql)
{
    int64_t schema = 0;
    {
        SqlStatement q = db.Prepare("PRAGMA user_version");
        if (!q.Next())
            return QString();
        schema = q.Int(0);
    }
    SqlStatement q = db.Prepare(sql);
    bool ok = true;
    if (!q.Valid() || !q.Next(&ok) || !ok)
        return QString();
    return QStringLiteral("v%1 g%2 c%3").arg(schema).arg(q.Int(1)).arg(q.Int(0));
}

QString EnvironmentText(const char *name)
{
    const char *value = std::getenv(name);
    return value ? QString::fromLocal8Bit(value) : QString();
}

// The zone file the C library reads for $TZ: an absolute path, a name under $TZDIR (or
// the system's zone folder), /etc/localtime without $TZ; empty for a rule written in
// the variable itself ("EST5EDT", "UTC0"), which the variable's text describes fully.
QString ZoneFile(const QString &tz, const QString &tzDir)
{
    if (tz.isNull())
        return QStringLiteral("/etc/localtime");
    QString name = tz.startsWith(QLatin1Char(':')) ? tz.mid(1) : tz;
    if (name.isEmpty())
        return QString();
    if (name.startsWith(QLatin1Char('/')))
        return name;
    const QString folder = tzDir.isEmpty() ? QStringLiteral("/usr/share/zoneinfo") : tzDir;
    const QString path = folder + QLatin1Char('/') + name;
    return QFileInfo::exists(path) ? path : QString();
}

}  // namespace

QString SnapshotStamps::Text() const
{
    return QStringList{QStringLiteral("messages ") + messages, QStringLiteral("contacts ") + contacts,
                       QStringLiteral("settings ") + settings, QStringLiteral("zone ") + timeZone,
                       QStringLiteral("program ") + program}
        .join(QLatin1Char('\n'));
}

QString MessagesStamp(mapi::StoreDatabase &db)
{
    return CounterStamp(db.Connection(), "SELECT value, generation FROM list_counters WHERE name = 'messages'");
}

QString ContactsStamp(const QString &volumePath)
{
    std::unique_ptr<DeviceDatabase> db;
    if (DeviceDatabase::Open(volumePath, PimDatabaseKind(), DeviceDatabase::Mode::Existing, &db) != S_OK)
        return QString();
    if (db->ReadOnly())
        return QString();  // nothing here could move the counter of an older volume
    return CounterStamp(*db, "SELECT value, generation FROM change_counters WHERE name = 'contacts'");
}

QString TimeZoneStamp()
{
    const QString tz = EnvironmentText("TZ");
    const QString tzDir = EnvironmentText("TZDIR");
    const QString file = ZoneFile(tz, tzDir);
    QString text = QStringLiteral("TZ=%1 TZDIR=%2").arg(tz.isNull() ? QStringLiteral("(unset)") : tz, tzDir);
    if (file.isEmpty())
        return text;
    text += QStringLiteral(" file=") + QFileInfo(file).canonicalFilePath();
    QFile rules(file);
    if (!rules.open(QIODevice::ReadOnly))
        return QString();  // rules that cannot be read cannot be compared
    // Zone files are a few kilobytes; a larger one is read in part (its first MiB),
    // which still tells a changed file from an unchanged one in practice. The part is
    // hashed as it is read: a buffer of the whole MiB, made while the full model is
    // held (the stored list is written at exit), would raise the program's peak.
    QCryptographicHash hash(QCryptographicHash::Sha256);
    constexpr qint64 kLimit = 1 << 20;
    char chunk[16 * 1024];
    for (qint64 done = 0; done < kLimit;) {
        const qint64 got = rules.read(chunk, std::min<qint64>(sizeof chunk, kLimit - done));
        if (got <= 0)
            break;
        hash.addData(QByteArrayView(chunk, got));
        done += got;
    }
    return text + QStringLiteral(" rules=") + QString::fromLatin1(hash.result().toHex());
}

}  // namespace zv
