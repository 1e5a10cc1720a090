/*
 * Puts each text a modem received into the store's SMS Inbox once, and keeps data messages and
 * delivery reports beside it. Every received message is identified by a SHA-256 key over the modem
 * and its content, and recorded in `modem_received` under the ModemManager run and object path it
 * came with. Store does everything in one transaction: a matching record means AlreadyStored;
 * otherwise the message goes to `modem_data` or the Inbox, and its record is written. MarkDeleted
 * flags a record once the modem has dropped the text, which keeps it from being taken over again.
 * TakeReport converts the report and passes it to modem::TakeReport.
 */
#include "platform/modem/modeminbox.h"

#include "platform/mapi/mapidefs.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/storedatabase.h"
#include "platform/modem/modemsms.h"
#include "platform/pim/sendernames.h"

#include <QCryptographicHash>

namespace zv::modem {

using namespace zv::mapi;

Result ModemInbox::Open(const DeviceFolder &device, std::unique_ptr<ModemInbox> *out)
{
    if (!out)
        return E_INVALIDARG;
    // Cleared first, so any failure below leaves `*out` empty.
    out->reset();
    std::unique_ptr<ModemInbox> inbox(new ModemInbox);
    if (const Result r = StoreDatabase::Open(device.StorePath(),
                                             DeviceDatabase::Mode::Existing, &inbox->m_db);
        r != S_OK)
        return r;
    // The volume path is where SenderNames looks up contacts to name a sender.
    inbox->m_contactsPath = device.VolumePath();
    *out = std::move(inbox);
    return S_OK;
}

ModemInbox::~ModemInbox() = default;

QByteArray ModemInbox::Key(const QString &modem, const ModemSms &sms)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each part with its length first, so that no two different texts share a key.
    for (const QString &part : {modem, sms.timestamp, sms.number, sms.text}) {
        const QByteArray bytes = part.toUtf8();
        // A length prefix keeps the parts from running together: "ab","c" hashes "2:ab1:c" and
        // "a","bc" hashes "1:a2:bc".
        hash.addData(QByteArray::number(bytes.size()) + ':');
        hash.addData(bytes);
    }
    // A data message's content too; a text's key stays as records of texts have it.
    if (sms.IsData()) {
        hash.addData(QByteArray::number(sms.data.size()) + ":data:");
        hash.addData(sms.data);
    }
    return hash.result();
}

ModemInbox::Outcome ModemInbox::Store(const QString &modem, const ModemSms &sms)
{
    const QByteArray key = Key(modem, sms);
    const QString number = sms.number.isNull() ? QStringLiteral("") : sms.number;
    const QString sender = SenderNames(m_contactsPath).NameOrAddress(number);
    StoreTransaction t(*m_db);
    if (!t.Began())
        return Outcome::Failed;
    {
        bool ok = true;
        // A record found under another run is claimed inside this transaction, so the commit is
        // needed even though nothing new is stored.
        if (Recorded(modem, key, sms, &ok))  // a record taken over is kept
            return t.Commit() ? Outcome::AlreadyStored : Outcome::Failed;
        // The lookup itself failed: nothing is committed and the text stays on the modem.
        if (!ok)
            return Outcome::Failed;
    }
    if (sms.IsData()) {
        const int64_t now = FileTimeNow();
        // A data message gets a record with no message entry, so it is never stored twice.
        if (!StoreData(modem, sms, now) || !Record(modem, key, QByteArray(), sms, now))
            return Outcome::Failed;
        return t.Commit() ? Outcome::Stored : Outcome::Failed;
    }
    int64_t store = 0;
    {
        // The first store named SMS, by position and then id, holds the Inbox.
        SqlStatement q = m_db->Prepare("SELECT id FROM stores WHERE name = 'SMS' ORDER BY position, id LIMIT 1");
        if (q.Next())
            store = q.Int(0);
    }
    // Zero for either a missing store or a missing Inbox folder.
    const int64_t inbox = store == 0 ? 0 : m_db->FolderOfRole(store, ROLE_INBOX);
    if (inbox == 0)
        return Outcome::Failed;
    StoredMessage m;
    m.subject = sms.text.isNull() ? QStringLiteral("") : sms.text;
    m.senderName = sender;
    m.senderAddress = number;
    const int64_t now = FileTimeNow();
    int64_t delivered = now;
    // The delivery time falls back to now when the modem gave none or it cannot be converted.
    if (sms.deliveredUtc.isValid() && !FileTimeFromDateTime(sms.deliveredUtc, &delivered))
        delivered = now;
    m.deliveryTime = delivered;
    m.modificationTime = delivered;
    m.msgStatus = MSGSTATUS_SMS;
    m.messageClass = QStringLiteral("IPM.SMStext");
    QByteArray entry;
    if (!m_db->InsertMessage(inbox, m, &entry))
        return Outcome::Failed;
    if (!Record(modem, key, entry, sms, now))
        return Outcome::Failed;
    return t.Commit() ? Outcome::Stored : Outcome::Failed;
}

bool ModemInbox::Recorded(const QString &modem, const QByteArray &key, const ModemSms &sms, bool *ok)
{
    *ok = true;
    // Without knowing the object, nothing tells this message from one stored before.
    if (sms.run.isEmpty() || sms.path.isEmpty())
        return false;
    {
        SqlStatement same = m_db->Prepare(
            "SELECT 1 FROM modem_received WHERE run = ? AND path = ? AND modem = ? AND key = ?");
        same.Bind(1, sms.run).Bind(2, sms.path).Bind(3, modem).Bind(4, key);
        // The same object of the same run was seen before, for example once through List and once
        // through Added.
        if (same.Next(ok))
            return true;
        if (!*ok)
            return false;
    }
    // Without a timestamp, two identical texts would share a key, so no record from another run is
    // claimed.
    if (sms.timestamp.isEmpty())
        return false;
    int64_t id = 0;
    {
        // The oldest undeleted record with this key from another run, or with no run, is the same
        // text still on the modem after ModemManager restarted.
        SqlStatement other = m_db->Prepare(
            "SELECT id FROM modem_received WHERE key = ? AND modem = ? AND deleted = 0"
            " AND (run IS NULL OR run != ?) ORDER BY id LIMIT 1");
        other.Bind(1, key).Bind(2, modem).Bind(3, sms.run);
        if (other.Next(ok))
            id = other.Int(0);
        if (!*ok || id == 0)
            return false;
    }
    // Moving the record to this run and path lets MarkDeleted find it later, and the first query
    // matches it from then on.
    SqlStatement claim = m_db->Prepare("UPDATE modem_received SET run = ?, path = ? WHERE id = ?");
    claim.Bind(1, sms.run).Bind(2, sms.path).Bind(3, id);
    *ok = claim.Run();
    return *ok;
}

bool ModemInbox::Record(const QString &modem, const QByteArray &key, const QByteArray &entry, const ModemSms &sms,
                        int64_t now)
{
    SqlStatement record = m_db->Prepare(
        "INSERT INTO modem_received(key, modem, message_entry, stored, run, path) VALUES(?, ?, ?, ?, ?, ?)");
    record.Bind(1, key).Bind(2, modem).Bind(3, entry).Bind(4, now);
    // Without both values nothing identifies the object, so both are stored as NULL. The takeover
    // query can still reach such a record through `run IS NULL`.
    if (sms.run.isEmpty() || sms.path.isEmpty())
        record.BindNull(5).BindNull(6);
    else
        record.Bind(5, sms.run).Bind(6, sms.path);
    return record.Run();
}

bool ModemInbox::StoreData(const QString &modem, const ModemSms &sms, int64_t now)
{
    int64_t time = now;
    if (sms.deliveredUtc.isValid() && !FileTimeFromDateTime(sms.deliveredUtc, &time))
        time = now;
    // ModemManager passes no application port on (it drops the user data header).
    SqlStatement q = m_db->Prepare(
        "INSERT INTO modem_data(modem, number, time, port, data, stored) VALUES(?, ?, ?, NULL, ?, ?)");
    q.Bind(1, modem).Bind(2, sms.number.isNull() ? QStringLiteral("") : sms.number).Bind(3, time)
        .Bind(4, sms.data).Bind(5, now);
    return q.Run();
}

bool ModemInbox::MarkDeleted(const QString &modem, const ModemSms &sms)
{
    // A record written without run and path cannot be found this way.
    if (sms.run.isEmpty() || sms.path.isEmpty())
        return false;
    StoreTransaction t(*m_db);
    SqlStatement q = m_db->Prepare("UPDATE modem_received SET deleted = 1 WHERE modem = ? AND run = ? AND path = ?");
    q.Bind(1, modem).Bind(2, sms.run).Bind(3, sms.path);
    return t.Began() && q.Run() && t.Commit();
}

ReportTaken ModemInbox::TakeReport(const QString &modem, const ModemSms &report)
{
    StatusReport r;
    r.reporter = modem;
    r.reference = report.messageReference;
    r.number = report.number;
    r.status = report.deliveryState;
    r.received = FileTimeNow();
    // The time the report was taken stands in when the network gave no discharge time, or it could
    // not be converted.
    r.reported = r.received;
    if (report.dischargedUtc.isValid() && !FileTimeFromDateTime(report.dischargedUtc, &r.reported))
        r.reported = r.received;
    return modem::TakeReport(*m_db, r);
}

bool ModemInbox::DataMessages(std::vector<DataMessage> *messages)
{
    messages->clear();
    SqlStatement q = m_db->Prepare("SELECT modem, number, time, port, data FROM modem_data ORDER BY time, id");
    bool ok = true;
    while (q.Next(&ok)) {
        DataMessage m;
        m.modem = q.Text(0);
        m.number = q.Text(1);
        m.time = q.Int(2);
        // A NULL port reads as -1. StoreData always writes NULL, because no port is passed on.
        m.port = q.IsNull(3) ? -1 : int(q.Int(3));
        m.data = q.Blob(4);
        messages->push_back(std::move(m));
    }
    return ok;
}

bool ModemInbox::RecordSent(const QString &modem)
{
    StoreTransaction t(*m_db);
    if (!t.Began())
        return false;
    SqlStatement q = m_db->Prepare("INSERT INTO modem_sent(modem, sent) VALUES(?, ?)");
    q.Bind(1, modem).Bind(2, FileTimeNow());
    return q.Run() && t.Commit();
}

int64_t ModemInbox::Count(const QByteArray &sql)
{
    SqlStatement q = m_db->Prepare(sql);
    bool ok = true;
    // -1 both when the query fails and when it returns no row.
    if (q.Next(&ok))
        return q.Int(0);
    return -1;
}

int64_t ModemInbox::ReceivedCount()
{
    // Only records with a message entry count, which leaves data messages out.
    return Count("SELECT COUNT(*) FROM modem_received WHERE message_entry IS NOT NULL");
}

int64_t ModemInbox::DataCount() { return Count("SELECT COUNT(*) FROM modem_data"); }

int64_t ModemInbox::SentCount() { return Count("SELECT COUNT(*) FROM modem_sent"); }

}  // namespace zv::modem
