#include "platform/modem/modeminbox.h"

#include "platform/mapi/mapidefs.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/storedatabase.h"
#include "platform/modem/modemsms.h"

#include <QCryptographicHash>

namespace zv::modem {

using namespace zv::mapi;

Result ModemInbox::Open(const DeviceFolder &device, std::unique_ptr<ModemInbox> *out)
{
    if (!out)
        return E_INVALIDARG;
    out->reset();
    std::unique_ptr<ModemInbox> inbox(new ModemInbox);
    if (const Result r = StoreDatabase::Open(device.FilePath(QStringLiteral("messages.db")),
                                             DeviceDatabase::Mode::Existing, &inbox->m_db);
        r != S_OK)
        return r;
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
        hash.addData(QByteArray::number(bytes.size()) + ':');
        hash.addData(bytes);
    }
    return hash.result();
}

ModemInbox::Outcome ModemInbox::Store(const QString &modem, const ModemSms &sms)
{
    const QByteArray key = Key(modem, sms);
    StoreTransaction t(*m_db);
    if (!t.Began())
        return Outcome::Failed;
    {
        SqlStatement known = m_db->Prepare("SELECT 1 FROM modem_received WHERE key = ?");
        known.Bind(1, key);
        bool ok = true;
        if (known.Next(&ok))
            return Outcome::AlreadyStored;
        if (!ok)
            return Outcome::Failed;
    }
    int64_t store = 0;
    {
        SqlStatement q = m_db->Prepare("SELECT id FROM stores WHERE name = 'SMS' ORDER BY position, id LIMIT 1");
        if (q.Next())
            store = q.Int(0);
    }
    const int64_t inbox = store == 0 ? 0 : m_db->FolderOfRole(store, ROLE_INBOX);
    if (inbox == 0)
        return Outcome::Failed;
    StoredMessage m;
    m.subject = sms.text.isNull() ? QStringLiteral("") : sms.text;
    // As a phone shows it: the number is the name until a contact matches it.
    m.senderName = sms.number.isNull() ? QStringLiteral("") : sms.number;
    m.senderAddress = m.senderName;
    const int64_t now = FileTimeNow();
    int64_t delivered = now;
    if (sms.deliveredUtc.isValid() && !FileTimeFromDateTime(sms.deliveredUtc, &delivered))
        delivered = now;
    m.deliveryTime = delivered;
    m.modificationTime = delivered;
    m.msgStatus = MSGSTATUS_SMS;
    m.messageClass = QStringLiteral("IPM.SMStext");
    QByteArray entry;
    if (!m_db->InsertMessage(inbox, m, &entry))
        return Outcome::Failed;
    SqlStatement record = m_db->Prepare(
        "INSERT INTO modem_received(key, modem, message_entry, stored) VALUES(?, ?, ?, ?)");
    record.Bind(1, key).Bind(2, modem).Bind(3, entry).Bind(4, now);
    if (!record.Run())
        return Outcome::Failed;
    return t.Commit() ? Outcome::Stored : Outcome::Failed;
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
    if (q.Next(&ok))
        return q.Int(0);
    return -1;
}

int64_t ModemInbox::ReceivedCount() { return Count("SELECT COUNT(*) FROM modem_received"); }

int64_t ModemInbox::SentCount() { return Count("SELECT COUNT(*) FROM modem_sent"); }

}  // namespace zv::modem
