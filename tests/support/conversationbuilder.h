#pragma once
// A device prepared with contacts and conversations before the program starts on it:
// contacts with a mobile number, texts received and sent, each on a day of April 2026 at
// 09:00 UTC, written in the order they were added. A test states its conversations in a
// few lines and reads them back as the program shows them.
#include "platform/mapi/mapidefs.h"
#include "platform/mapi/storedatabase.h"
#include "platform/pim/pimcontactrecord.h"
#include "tempdevice.h"

#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

namespace zvtest {

class ConversationBuilder {
public:
    /// A contact "`first` `last`" (sorted as "`last`, `first`") with `mobile` as the
    /// mobile number, as written in the contacts application.
    ConversationBuilder &Contact(const QString &first, const QString &last, const QString &mobile);
    /// A text in the Inbox from `number`, the sender named `name`; read unless `unread`.
    ConversationBuilder &Received(const QString &number, const QString &name, const QString &text, int day,
                                  bool unread = false);
    /// A text to `number` (the recipient named `name`, or null) in the folder `role`
    /// (Sent Items unless said) with `flags`.
    ConversationBuilder &Sent(const QString &number, const QString &name, const QString &text, int day,
                              int32_t flags = zv::mapi::MSGFLAG_READ,
                              zv::mapi::FolderRole role = zv::mapi::ROLE_SENT_ITEMS);

    /// Creates the message store with every text, and the contacts volume when a contact
    /// was added. A step that fails fails the calling test.
    void WriteTo(const TempDevice &device) const;

private:
    std::vector<zv::PimContactRecord> m_contacts;                              // in order
    std::vector<std::pair<int32_t, zv::mapi::StoredMessage>> m_messages;  // folder role and text
};

}  // namespace zvtest
