#pragma once
// Reads the message history that Android's "SMS Backup & Restore" app writes:
//   <smses count="2">
//     <sms address="+15551234" date="1700000000000" type="1" body="Hi" read="1"
//          contact_name="Alice" ... />
//   </smses>
// `date` is milliseconds since 1970 UTC; `type` 1 received, 2 sent, 3 draft, 4 outbox,
// 5 failed, 6 queued. <mms> elements are counted and skipped (they are not text
// messages). The whole file is read before anything is stored, so a malformed file is
// refused whole, with the line of the first problem. Emoji written as a pair of
// surrogate references (`&#55357;&#56832;`) are read as the one character they encode,
// a lone surrogate reference as U+FFFD (see SurrogateReferenceFilter).
#include "platform/mapi/storedatabase.h"
#include "platform/pim/sendernames.h"

#include <QIODevice>
#include <QString>
#include <utility>
#include <vector>

namespace zvdev {

struct SmsBackup {
    std::vector<std::pair<int32_t, zv::mapi::StoredMessage>> messages;  // folder role and message
    int skippedMms = 0;  // <mms> elements left out
    int replacedReferences = 0;  // lone surrogate character references read as U+FFFD
};

class SmsBackupReader {
public:
    /// `ownNumber` becomes the sender address of sent and outgoing messages. A received
    /// message without a contact name is named from `senders` (the device's contacts),
    /// else by its number; without `senders`, by its number.
    explicit SmsBackupReader(QString ownNumber, const zv::SenderNames *senders = nullptr)
        : m_ownNumber(std::move(ownNumber)), m_senders(senders)
    {
    }

    /// Reads the whole document. False with `error` ("line N: what is wrong") for
    /// malformed XML, a root other than <smses>, an <sms> without address, date, type
    /// or body, or with a date (also one past what a file time holds), type or read
    /// value that is not valid.
    bool Read(QIODevice &input, SmsBackup *backup, QString *error) const;

private:
    QString m_ownNumber;                        // the device's own number
    const zv::SenderNames *m_senders = nullptr;  // names for senders without one, or null
};

}  // namespace zvdev
