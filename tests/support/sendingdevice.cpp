/*
 * Gives tests a device with an SMS store, a logged-on session and that store opened. Submit builds
 * and submits a message through the store's drafts folder, and Sync runs the SMS message sync. The
 * remaining helpers check results by querying the device's store database directly with SQL,
 * opening it anew on each call.
 */
#include "sendingdevice.h"

#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapisession.h"
#include "platform/mapi/storedatabase.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::mapi;

namespace zvtest {

namespace {

std::unique_ptr<StoreDatabase> Open(const DeviceFolder &device)
{
    std::unique_ptr<StoreDatabase> db;
    // EXPECT_EQ records a failure without stopping the test, and the pointer is returned either
    // way.
    EXPECT_EQ(StoreDatabase::Open(device.StorePath(), DeviceDatabase::Mode::Existing, &db), S_OK);
    return db;
}

}  // namespace

SendingDevice::SendingDevice()
{
    m_env.device = m_device.Device();
    {
        // The block ends the store object right after its creation, so only what it wrote to the
        // device remains before logon.
        std::unique_ptr<DeviceStore> made;  // the store a new device comes with
        EXPECT_EQ(DeviceStore::Create(m_env, &made), S_OK);
    }
    EXPECT_EQ(MAPILogonEx(m_env, 0, {}, {}, 0, m_session.Receive()), S_OK);
    MapiPtr<MapiTable> stores;
    m_session->GetMsgStoresTable(0, stores.Receive());
    // Columns are set in this order so that each row holds the name at 0 and the entry id at 1.
    stores->SetColumns({PR_DISPLAY_NAME, PR_ENTRYID}, 0);
    RowSet rows;
    // Only the first 10 stores are looked at. If more than one is named "SMS", the last one opened
    // stays in m_store.
    stores->QueryRows(10, 0, &rows);
    for (const Row &row : rows) {
        if (row.at(0).str == QLatin1String("SMS"))
            m_session->OpenMsgStore(0, row.at(1).bin, nullptr, 0, m_store.Receive());
    }
    EXPECT_TRUE(m_store);
}

SendingDevice::~SendingDevice() = default;

QByteArray SendingDevice::FolderEntry(int32_t role)
{
    std::unique_ptr<StoreDatabase> db = Open(Device());
    // The SMS store's id selects whose folder of the given role is looked up. The entry stays
    // empty when that store row is absent.
    SqlStatement q = db->Prepare("SELECT id FROM stores WHERE name = 'SMS'");
    QByteArray entry;
    if (q.Next())
        db->FolderOfRole(q.Int(0), role, &entry);
    return entry;
}

QByteArray SendingDevice::Submit(const QStringList &numbers, const QString &text)
{
    Row drafts;
    // Every failing step returns an empty entry id, so a test can detect failure with isEmpty.
    if (m_store->GetProps({PR_DRAFTS_ENTRYID}, MAPI_UNICODE, &drafts) != S_OK)
        return {};
    MapiPtr<MapiUnknown> object;
    if (m_store->OpenEntry(drafts.at(0).bin, nullptr, 0, nullptr, object.Receive()) != S_OK)
        return {};
    void *raw = nullptr;
    object->QueryInterface(IID_IMAPIFolder, &raw);
    // If raw is still null, the folder check below ends the call.
    MapiPtr<MapiFolder> folder(static_cast<MapiFolder *>(raw));
    MapiPtr<MapiMessage> message;
    if (!folder || folder->CreateMessage(nullptr, 0, message.Receive()) != S_OK)
        return {};
    RowSet recipients;
    // Adds one TO recipient per number, with address type SMS. For example, "12345" gets the
    // display name "Name of 12345".
    for (const QString &number : numbers)
        recipients.push_back({PropLong(PR_RECIPIENT_TYPE, MAPI_TO), PropString(PR_ADDRTYPE, QStringLiteral("SMS")),
                              PropString(PR_EMAIL_ADDRESS, number),
                              PropString(PR_DISPLAY_NAME, QStringLiteral("Name of ") + number)});
    if (message->ModifyRecipients(MODRECIP_ADD, recipients) != S_OK)
        return {};
    SmsAddress own;
    // The device's own number becomes the sender; the call's result is not checked.
    SmsGetPhoneNumber(m_env, &own);
    // The text goes into the subject, and the message is marked as SMS and unsent.
    if (message->SetProps({PropString(PR_SUBJECT, text), PropString(PR_SENDER_EMAIL_ADDRESS, own.address),
                           PropLong(PR_MSG_STATUS, MSGSTATUS_SMS), PropLong(PR_MESSAGE_FLAGS, MSGFLAG_UNSENT)})
        != S_OK)
        return {};
    if (message->SubmitMessage(0) != S_OK)
        return {};
    return message->EntryId();
}

Result SendingDevice::Sync()
{
    return MailSyncMessages(m_env, QStringLiteral("SMS"), 9);
}

int32_t SendingDevice::RoleOf(const QByteArray &entry)
{
    std::unique_ptr<StoreDatabase> db = Open(Device());
    SqlStatement q = db->Prepare("SELECT f.role FROM messages m JOIN folders f ON f.id = m.folder_id WHERE m.entry = ?");
    q.Bind(1, entry);
    // Returns 0 when no message has this entry.
    return q.Next() ? int32_t(q.Int(0)) : 0;
}

int SendingDevice::Count(int32_t role)
{
    std::unique_ptr<StoreDatabase> db = Open(Device());
    SqlStatement q = db->Prepare(
        "SELECT COUNT(*) FROM messages m JOIN folders f ON f.id = m.folder_id JOIN stores s ON s.id = f.store_id"
        " WHERE s.name = 'SMS' AND f.role = ?");
    // -1 means the query gave no row, unlike 0, which means no message has that role.
    q.Bind(1, int64_t(role));
    return q.Next() ? int(q.Int(0)) : -1;
}

QString SendingDevice::Column(const QByteArray &entry, const char *column)
{
    std::unique_ptr<StoreDatabase> db = Open(Device());
    // column is pasted into the SQL text, so it must be a column name of messages.
    SqlStatement q = db->Prepare(QByteArray("SELECT ") + column + " FROM messages WHERE entry = ?");
    q.Bind(1, entry);
    return q.Next() ? q.Text(0) : QString();
}

QStringList SendingDevice::InboxTexts()
{
    std::unique_ptr<StoreDatabase> db = Open(Device());
    SqlStatement q = db->Prepare(
        "SELECT m.subject FROM messages m JOIN folders f ON f.id = m.folder_id JOIN stores s ON s.id = f.store_id"
        " WHERE s.name = 'SMS' AND f.role = 1 ORDER BY m.id");
    QStringList texts;
    while (q.Next())
        texts << q.Text(0);
    return texts;
}

int SendingDevice::Rows(const char *table)
{
    std::unique_ptr<StoreDatabase> db = Open(Device());
    SqlStatement q = db->Prepare(QByteArray("SELECT COUNT(*) FROM ") + table);
    // Returns -1 when the query gave no row.
    return q.Next() ? int(q.Int(0)) : -1;
}

}  // namespace zvtest
