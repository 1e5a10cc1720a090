#pragma once
// Where texts from a modem go in the message store: the Inbox of the "SMS" store,
// with a record of each one taken (modem_received) so that none is stored twice, and
// a count of texts the modem sent (modem_sent).
//
// Design notes
// 1. A text is stored in one transaction together with its record and its created
//    report: after a crash it is either stored and recorded, or neither.
// 2. Its key is a hash of the modem's identity, the modem's timestamp as given, the
//    number and the text: a text read again from the same modem (after a restart of
//    the bridge, or when deleting it from the modem failed) finds its record and is
//    not stored again. Two equal texts from the same number in the same second are
//    therefore one; the network gives each its own timestamp in practice.
// 3. Texts, numbers and keys are bound parameters of prepared statements.
// 4. A modem gives no sender name: the sender is named from the device's contacts as
//    the text is stored (sendernames.h), else by the number. The contacts are read for
//    each text, before the store's transaction begins, so edits to them count at once.
#include "platform/core/devicefolder.h"
#include "platform/core/result.h"

#include <QByteArray>
#include <QString>
#include <memory>

namespace zv::mapi {
class StoreDatabase;
}

namespace zv::modem {

struct ModemSms;

class ModemInbox {
public:
    /// What Store did.
    enum class Outcome { Stored, AlreadyStored, Failed };

    /// Opens the device's messages.db (creating it when missing); E_FAIL when it cannot.
    static Result Open(const DeviceFolder &device, std::unique_ptr<ModemInbox> *out);
    ~ModemInbox();
    ModemInbox(const ModemInbox &) = delete;
    ModemInbox &operator=(const ModemInbox &) = delete;

    /// Stores a received text from `modem` in the Inbox unless it is already recorded.
    /// A text without a readable timestamp gets the moment it is stored. Failed (nothing
    /// stored) when the store is busy, failing or has no "SMS" Inbox.
    Outcome Store(const QString &modem, const ModemSms &sms);
    /// Counts one text sent through `modem`; false when it could not be written.
    bool RecordSent(const QString &modem);
    /// Texts taken from modems so far; -1 when unreadable.
    int64_t ReceivedCount();
    /// Texts sent through modems so far; -1 when unreadable.
    int64_t SentCount();
    /// The record key of a text (see note 2).
    static QByteArray Key(const QString &modem, const ModemSms &sms);

private:
    ModemInbox() = default;
    int64_t Count(const QByteArray &sql);

    std::unique_ptr<mapi::StoreDatabase> m_db;  // this object's connection to messages.db
    QString m_contactsPath;                     // the device's pim.vol, for naming senders
};

}  // namespace zv::modem
