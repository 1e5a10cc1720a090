/*
 * Keeps one stored copy of the conversation list in the store database. Write serialises the rows
 * behind a magic number and format, hashes that body with SHA-256 and replaces row 1 of
 * list_snapshot inside a transaction. Read gives the row back only when its stamp text equals the
 * given stamps, its checksum matches and Parse consumes the whole body. Every method that touches
 * m_db holds m_lock, and a closed store makes Read answer nothing and Write and Forget answer
 * false.
 */
#include "store/listsnapshot.h"

#include "platform/mapi/storedatabase.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>

namespace zv {
namespace {

// The body's layout; a different number is another format, never read.
constexpr qint32 kFormat = 1;
constexpr quint32 kMagic = 0x5A564C53;  // "ZVLS"
// More rows than any store could give: a count past it is damage, not a list.
constexpr qint32 kMaxRows = 50'000'000;

// Only the body is hashed; the stamp is compared as text on its own.
QByteArray Checksum(const QByteArray &body)
{
    return QCryptographicHash::hash(body, QCryptographicHash::Sha256);
}

void WriteTime(QDataStream &out, const SystemTime &t)
{
    out << t.year << t.month << t.dayOfWeek << t.day << t.hour << t.minute << t.second << t.milliseconds;
}

// Must read the eight fields in WriteTime's order; changing either one is a new kFormat.
void ReadTime(QDataStream &in, SystemTime &t)
{
    in >> t.year >> t.month >> t.dayOfWeek >> t.day >> t.hour >> t.minute >> t.second >> t.milliseconds;
}

QByteArray Serialise(const StoredList &list)
{
    QByteArray body;
    QDataStream out(&body, QIODevice::WriteOnly);
    // A fixed stream version keeps the encoding of strings and integers the same across Qt builds;
    // Parse sets the same one.
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kFormat << qint32(list.rows.size()) << qint32(list.selected);
    for (const ConversationSummary &row : list.rows) {
        out << row.name << row.firstName << row.lastName << row.number << qint32(row.contactId)
            << qint32(row.numberIndex) << qint32(row.messageCount) << row.unread;
        WriteTime(out, row.lastTime);
    }
    return body;
}

std::optional<StoredList> Parse(const QByteArray &body)
{
    QDataStream in(body);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    qint32 format = 0;
    qint32 count = 0;
    qint32 selected = -1;
    in >> magic >> format >> count >> selected;
    // A body too short for the header leaves the stream status not Ok, so it is rejected here.
    if (in.status() != QDataStream::Ok || magic != kMagic || format != kFormat || count < 0 || count > kMaxRows)
        return std::nullopt;
    // The selection must be -1 or a row index: with count 3 only -1 to 2 pass.
    if (selected < -1 || selected >= count)
        return std::nullopt;
    StoredList list;
    list.selected = selected;
    // The cap keeps a damaged count that is still under kMaxRows from allocating up front; the
    // vector still grows past it as real rows arrive.
    list.rows.reserve(size_t(std::min(count, 100'000)));
    for (qint32 i = 0; i < count; ++i) {
        ConversationSummary row;
        qint32 contactId = 0;
        qint32 numberIndex = 0;
        qint32 messageCount = 0;
        in >> row.name >> row.firstName >> row.lastName >> row.number >> contactId >> numberIndex >> messageCount
            >> row.unread;
        ReadTime(in, row.lastTime);
        // A body that ends mid-row sets the stream status, which ends the parse.
        if (in.status() != QDataStream::Ok || messageCount < 0)
            return std::nullopt;
        row.contactId = contactId;
        row.numberIndex = numberIndex;
        row.messageCount = messageCount;
        list.rows.push_back(std::move(row));
    }
    if (!in.atEnd())
        return std::nullopt;  // more than the rows said: not what was written
    return list;
}

}  // namespace

ListSnapshot::ListSnapshot(const QString &storePath)
{
    std::unique_ptr<mapi::StoreDatabase> db;
    // A read-only store is left closed, so Write never tries it.
    if (mapi::StoreDatabase::Open(storePath, DeviceDatabase::Mode::Existing, &db) == S_OK && !db->ReadOnly())
        m_db = std::move(db);
}

ListSnapshot::~ListSnapshot() = default;

QString ListSnapshot::ProgramStamp(const QString &version)
{
    // Version "2.1" gives "2.1 format 1"; raising kFormat changes this stamp, so older copies stop
    // matching.
    return version + QStringLiteral(" format ") + QString::number(kFormat);
}

QString ListSnapshot::MessagesStampNow()
{
    std::lock_guard guard(m_lock);
    return m_db ? MessagesStamp(*m_db) : QString();
}

std::optional<StoredList> ListSnapshot::Read(const SnapshotStamps &stamps)
{
    std::lock_guard guard(m_lock);
    if (!m_db || !stamps.Complete())
        return std::nullopt;
    SqlStatement q = m_db->Prepare("SELECT stamp, checksum, body FROM list_snapshot WHERE id = 1");
    if (!q.Valid() || !q.Next())
        return std::nullopt;
    if (q.Text(0) != stamps.Text())
        return std::nullopt;
    const QByteArray body = q.Blob(2);
    // A damaged body is refused before Parse reads it.
    if (q.Blob(1) != Checksum(body))
        return std::nullopt;
    return Parse(body);
}

bool ListSnapshot::Write(const SnapshotStamps &stamps, const StoredList &list)
{
    if (!stamps.Complete())
        return false;
    const QByteArray body = Serialise(list);
    std::lock_guard guard(m_lock);
    if (!m_db)
        return false;
    mapi::StoreTransaction t(*m_db);
    if (!t.Began())
        return false;
    // The id is always 1, so the replace keeps a single row.
    SqlStatement q = m_db->Prepare("INSERT OR REPLACE INTO list_snapshot(id, stamp, checksum, body) VALUES(1, ?, ?, ?)");
    q.Bind(1, stamps.Text()).Bind(2, Checksum(body)).Bind(3, body);
    // A failed Run returns before Commit, so the earlier row is not replaced.
    return q.Run() && t.Commit();
}

bool ListSnapshot::Forget()
{
    std::lock_guard guard(m_lock);
    if (!m_db)
        return false;
    return m_db->Exec("DELETE FROM list_snapshot");
}

}  // namespace zv
