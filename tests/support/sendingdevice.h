#pragma once
// A test device with the program's side of sending: a session on the "SMS" store, a
// submit made of the calls the program makes, and plain looks at where messages are.
#include "platform/mapi/mapifolder.h"
#include "platform/mapi/mapifunctions.h"
#include "platform/mapi/msgstore.h"
#include "tempdevice.h"

#include <QByteArray>
#include <QStringList>

namespace zvtest {

class SendingDevice {
public:
    SendingDevice();
    ~SendingDevice();

    /// The device folder.
    const zv::DeviceFolder &Device() const { return m_device.Device(); }
    /// The environment the session was opened with (set mailSync to wake a runner).
    zv::mapi::MapiEnvironment &Env() { return m_env; }
    /// The "SMS" store of the session.
    zv::mapi::MsgStore *Store() { return m_store.Get(); }
    /// The entry identifier of the folder of `role` (a FolderRole).
    QByteArray FolderEntry(int32_t role);

    /// Writes a text to `numbers` into Drafts and submits it, with the calls the
    /// program makes; answers its entry identifier, empty when a call failed.
    QByteArray Submit(const QStringList &numbers, const QString &text);
    /// MailSyncMessages("SMS", 9) with this session's environment.
    zv::Result Sync();

    /// The role of the folder the message is in; 0 when it is in none.
    int32_t RoleOf(const QByteArray &entry);
    /// The number of messages in the folder of `role`.
    int Count(int32_t role);
    /// One column of the message (messages table), as text; null when missing.
    QString Column(const QByteArray &entry, const char *column);
    /// The subjects of the Inbox, oldest row first.
    QStringList InboxTexts();
    /// Rows of `table` (a table name of the store's own, fixed by the test).
    int Rows(const char *table);

private:
    TempDevice m_device;
    zv::mapi::MapiEnvironment m_env;
    zv::mapi::MapiPtr<zv::mapi::MapiSession> m_session;
    zv::mapi::MapiPtr<zv::mapi::MsgStore> m_store;
};

}  // namespace zvtest
