#pragma once
// Where messages from a modem go in the message store: texts to the Inbox of the "SMS"
// store, data messages to modem_data, each with a record (modem_received) so that none
// is stored twice; delivery reports onto the text they are about (deliveryreports.h);
// and a count of texts the modem sent (modem_sent).
//
// Design notes
// 1. A message is stored in one transaction together with its record (and a text with
//    its created report): after a crash it is either stored and recorded, or neither.
// 2. A record names the text object it was made from: the run of ModemManager and the
//    object's path in that run (paths are never reused within a run, and every run
//    numbers from 0 again), and is marked once the modem deleted the text. Whether a
//    message read from the modem is one stored already (Recorded):
//      - a record of the same object of the same run: yes (read twice: List and Added,
//        a failed delete, the bridge restarted while ModemManager ran on);
//      - else, when the modem gave a timestamp, a record of the same key (a hash of the
//        modem's identity, the timestamp as given, the number and the text or data)
//        from another run, whose text the modem never deleted: yes, and the record now
//        names this object (ModemManager restarted between storing and deleting);
//      - else no: it is stored, even when it looks like one stored before. A record is
//        never taken for a text of another object of the same run, nor for one without
//        a timestamp, so two texts alike in number, text and (missing or same-second)
//        timestamp are two texts: a duplicate after a crash is better than a loss.
// 3. Texts, numbers, data and keys are bound parameters of prepared statements.
// 4. A modem gives no sender name: the sender is named from the device's contacts as
//    the text is stored (sendernames.h), else by the number. The contacts are read for
//    each text, before the store's transaction begins, so edits to them count at once.
#include "platform/core/devicefolder.h"
#include "platform/core/result.h"
#include "platform/modem/deliveryreports.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace zv::mapi {
class StoreDatabase;
}

namespace zv::modem {

struct ModemSms;

/// One data message kept from a modem.
struct DataMessage {
    QString modem;      // the modem's identity
    QString number;     // the sender as given; empty when none
    int64_t time = 0;   // file time: the modem's timestamp, else when it was kept
    int port = -1;      // the application port it was sent to; -1 when not given
    QByteArray data;    // its content
};

class ModemInbox {
public:
    /// What Store did.
    enum class Outcome { Stored, AlreadyStored, Failed };

    /// Opens the device's messages.db (creating it when missing); E_FAIL when it cannot.
    static Result Open(const DeviceFolder &device, std::unique_ptr<ModemInbox> *out);
    ~ModemInbox();
    ModemInbox(const ModemInbox &) = delete;
    ModemInbox &operator=(const ModemInbox &) = delete;

    /// Stores a received text from `modem` in the Inbox, or a data message in
    /// modem_data, unless it is already recorded (note 2). A message without a readable
    /// timestamp gets the moment it is stored. Failed (nothing stored) when the store is
    /// busy, failing or has no "SMS" Inbox.
    Outcome Store(const QString &modem, const ModemSms &sms);
    /// Notes that the modem deleted the object `sms` was read from; false when that
    /// could not be written (which only costs telling a later text of its key apart).
    bool MarkDeleted(const QString &modem, const ModemSms &sms);
    /// Records a delivery report from `modem` on the text it is about, or keeps it
    /// until that text is recorded; Failed (nothing written) when the store failed.
    ReportTaken TakeReport(const QString &modem, const ModemSms &report);
    /// Counts one text sent through `modem`; false when it could not be written.
    bool RecordSent(const QString &modem);
    /// Texts taken from modems so far; -1 when unreadable.
    int64_t ReceivedCount();
    /// Data messages kept so far; -1 when unreadable.
    int64_t DataCount();
    /// The data messages kept, oldest first; false when unreadable.
    bool DataMessages(std::vector<DataMessage> *messages);
    /// Texts sent through modems so far; -1 when unreadable.
    int64_t SentCount();
    /// The record key of a text (see note 2).
    static QByteArray Key(const QString &modem, const ModemSms &sms);

private:
    ModemInbox() = default;
    int64_t Count(const QByteArray &sql);
    /// Whether `sms` is recorded already (note 2), inside the caller's transaction;
    /// false with `ok` false when the store failed.
    bool Recorded(const QString &modem, const QByteArray &key, const ModemSms &sms, bool *ok);
    bool Record(const QString &modem, const QByteArray &key, const QByteArray &entry, const ModemSms &sms,
                int64_t now);
    bool StoreData(const QString &modem, const ModemSms &sms, int64_t now);

    std::unique_ptr<mapi::StoreDatabase> m_db;  // this object's connection to messages.db
    QString m_contactsPath;                     // the device's pim.vol, for naming senders
};

}  // namespace zv::modem
