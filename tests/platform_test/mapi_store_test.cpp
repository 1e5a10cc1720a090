// The message-store layer as the program's store code uses it: stores, folders,
// messages, tables with error-tagged gaps, and failures planned from a test.
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapifolder.h"
#include "platform/mapi/mapifunctions.h"
#include "tempdevice.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zv;
using namespace zv::mapi;

namespace {

// Keeps the logged-on session next to the store opened through it, so a test can still reach the
// session's stores table, CompareEntryIDs and OpenMsgStore after OpenSms returns.
struct Opened {
    MapiPtr<MapiSession> session;
    MapiPtr<MsgStore> store;
};

// The session's store named `name`; null when there is none.
MapiPtr<MsgStore> OpenStoreNamed(MapiSession *session, const QString &name)
{
    // Stays null unless a row's display name matches, which is how a missing store reaches the
    // caller.
    MapiPtr<MsgStore> store;
    MapiPtr<MapiTable> stores;
    EXPECT_EQ(session->GetMsgStoresTable(MAPI_UNICODE, stores.Receive()), S_OK);
    stores->SetColumns({PR_DISPLAY_NAME, PR_ENTRYID}, 0);
    RowSet rows;
    // Reads one row per call. The loop ends at the first call that fails or returns anything but
    // exactly one row, which is the end of the table. Index 0 is the display name and index 1 the
    // entry ID, in the order set on the line above.
    while (stores->QueryRows(1, 0, &rows) == S_OK && rows.size() == 1) {
        if (rows[0][0].str == name) {
            // The first matching row wins, and the break keeps any later store of the same name
            // from being opened.
            EXPECT_EQ(session->OpenMsgStore(0, rows[0][1].bin, nullptr, 0, store.Receive()), S_OK);
            break;
        }
    }
    return store;
}

Opened OpenSms(const MapiEnvironment &env)
{
    Opened o;
    // Create is called only for what it does to the device. Some tests call Create and add
    // messages before coming here, so a second Create on the same device must keep what they
    // added.
    std::unique_ptr<DeviceStore> made;  // the store a new device comes with
    EXPECT_EQ(DeviceStore::Create(env, &made), S_OK);
    // Logs on only after the store exists, with no flags and empty profile and password.
    EXPECT_EQ(MAPILogonEx(env, 0, {}, {}, 0, o.session.Receive()), S_OK);
    o.store = OpenStoreNamed(o.session.Get(), QStringLiteral("SMS"));
    return o;
}

// The entry is first opened as a generic object and its type is checked to be a folder. Only then
// is the folder interface asked for.
MapiPtr<MapiFolder> OpenFolder(MsgStore *store, const QByteArray &entry)
{
    MapiPtr<MapiUnknown> object;
    uint32_t type = 0;
    EXPECT_EQ(store->OpenEntry(entry, nullptr, 0, &type, object.Receive()), S_OK);
    EXPECT_EQ(type, MAPI_FOLDER);
    void *folder = nullptr;
    EXPECT_EQ(object->QueryInterface(IID_IMAPIFolder, &folder), S_OK);
    // If QueryInterface fails, folder stays null and the returned pointer is empty.
    return MapiPtr<MapiFolder>(static_cast<MapiFolder *>(folder));
}

// The store's receive folder, opened.
MapiPtr<MapiFolder> OpenReceiveFolder(MsgStore *store)
{
    QByteArray entry;
    // An empty message class asks for the receive folder without naming any class.
    EXPECT_EQ(store->GetReceiveFolder(QString(), MAPI_UNICODE, &entry), S_OK);
    return OpenFolder(store, entry);
}

QByteArray StoreProp(MsgStore *store, uint32_t tag)
{
    Row values;
    // EXPECT_GE accepts S_OK and non-negative warnings such as MAPI_W_ERRORS_RETURNED. The tag
    // check then turns an error-tagged value into an empty array. So a store with no drafts folder
    // gives empty bytes instead of an error code's bits.
    EXPECT_GE(store->GetProps({tag}, MAPI_UNICODE, &values), 0);
    return values.size() == 1 && values[0].ulPropTag == tag ? values[0].bin : QByteArray();
}

// One string serves as both sender name and address. Flags default to 0, so the message is stored
// without MSGFLAG_READ.
StoredMessage Received(const QString &text, const QString &from, int64_t time, int32_t flags = 0)
{
    StoredMessage m;
    m.subject = text;
    m.senderName = from;
    m.senderAddress = from;
    m.deliveryTime = time;
    m.flags = flags;
    return m;
}

}  // namespace

// A fresh device gets a private messages.db whose store table holds "SMS" behind
// another store, and the SMS store reaches all four folders the way the program asks.
TEST(MapiStore, LogonMakesPrivateStoreWithFolders)
{
    zvtest::TempDevice device;
    // No fault plan and no sync callback: every call runs for real.
    MapiEnvironment env{device.Device(), nullptr, {}};
    Opened o = OpenSms(env);
    ASSERT_TRUE(o.store);
    // Both the database and its -wal companion must exist. Masking with 0777 keeps only permission
    // bits, which must be exactly owner read and write.
    for (const char *name : {"messages.db", "messages.db-wal"}) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(device.FilePath(QLatin1String(name))).constData(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }

    MapiPtr<MapiTable> stores;
    ASSERT_EQ(o.session->GetMsgStoresTable(MAPI_UNICODE, stores.Receive()), S_OK);
    stores->SetColumns({PR_DISPLAY_NAME, PR_ENTRYID}, 0);
    RowSet rows;
    // Asks for up to 10 rows but expects 2. "E-mail" comes first, which is why OpenStoreNamed
    // searches by name instead of taking row 0.
    ASSERT_EQ(stores->QueryRows(10, 0, &rows), S_OK);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][0].str, QStringLiteral("E-mail"));
    EXPECT_EQ(rows[1][0].str, QStringLiteral("SMS"));

    QByteArray inbox;
    ASSERT_EQ(o.store->GetReceiveFolder(QString(), MAPI_UNICODE, &inbox), S_OK);
    // Outbox, Sent Items and Drafts are found through store properties; only the inbox comes from
    // GetReceiveFolder.
    const QByteArray outbox = StoreProp(o.store.Get(), PR_IPM_OUTBOX_ENTRYID);
    const QByteArray sent = StoreProp(o.store.Get(), PR_IPM_SENTMAIL_ENTRYID);
    const QByteArray drafts = StoreProp(o.store.Get(), PR_DRAFTS_ENTRYID);
    const struct {
        const char *name;   // folder name
        QByteArray entry;   // its identifier
    } folders[] = {{"Inbox", inbox}, {"Outbox", outbox}, {"Sent Items", sent}, {"Drafts", drafts}};
    for (const auto &f : folders) {
        SCOPED_TRACE(f.name);
        // An empty entry means StoreProp found no such property on the store.
        ASSERT_FALSE(f.entry.isEmpty());
        MapiPtr<MapiFolder> folder = OpenFolder(o.store.Get(), f.entry);
        Row values;
        ASSERT_EQ(folder->GetProps({PR_DISPLAY_NAME}, 0, &values), S_OK);
        EXPECT_EQ(values[0].str, QLatin1String(f.name));
    }
    // Seeded with 7 so that a call that never writes `equal` fails both checks below.
    uint32_t equal = 7;
    // A separate QByteArray with the same bytes must still compare equal, so the comparison goes
    // by content.
    EXPECT_EQ(o.session->CompareEntryIDs(inbox, QByteArray(inbox), 0, &equal), S_OK);
    EXPECT_EQ(equal, 1u);
    EXPECT_EQ(o.session->CompareEntryIDs(inbox, outbox, 0, &equal), S_OK);
    EXPECT_EQ(equal, 0u);
    // Two empty IDs succeed as a call but compare unequal, so an empty ID never matches anything.
    EXPECT_EQ(o.session->CompareEntryIDs(QByteArray(), QByteArray(), 0, &equal), S_OK);
    EXPECT_EQ(equal, 0u);
}

// The loading code reads contents tables newest first, one row per call, and checks
// every value's tag: a property a message lacks must come back error-tagged in place.
TEST(MapiStore, ContentsTableSortsAndTagsGaps)
{
    zvtest::TempDevice device;
    MapiEnvironment env{device.Device(), nullptr, {}};
    // Messages are put in directly, before any session exists, the way incoming texts arrive.
    std::unique_ptr<DeviceStore> admin;
    ASSERT_EQ(DeviceStore::Create(env, &admin), S_OK);
    StoredMessage nameless = Received(QStringLiteral("middle"), QStringLiteral("+1"), 2000, MSGFLAG_READ);
    // With the name cleared, this message has no PR_SENDER_NAME at all. That is the gap the table
    // must tag.
    nameless.senderName = QString();
    ASSERT_EQ(admin->AddMessages(ROLE_INBOX, {Received(QStringLiteral("old"), QStringLiteral("+1"), 1000), nameless,
                                              Received(QStringLiteral("new"), QStringLiteral("+2"), 3000)},
                                 nullptr),
              S_OK);

    Opened o = OpenSms(env);
    MapiPtr<MapiFolder> folder = OpenReceiveFolder(o.store.Get());
    MapiPtr<MapiTable> table;
    ASSERT_EQ(folder->GetContentsTable(0, table.Receive()), S_OK);
    // A single descending key on delivery time. With times 1000, 2000 and 3000, rows come back
    // "new", "middle", "old".
    ASSERT_EQ(table->SortTable({{{PR_MESSAGE_DELIVERY_TIME, TABLE_SORT_DESCEND}}, 0, 0}, 0), S_OK);
    const TagArray columns{PR_ENTRYID, PR_SENDER_NAME, PR_SUBJECT, PR_SENDER_EMAIL_ADDRESS,
                           PR_MESSAGE_DELIVERY_TIME, PR_MESSAGE_FLAGS};
    ASSERT_EQ(table->SetColumns(columns, 0), S_OK);
    std::vector<Row> read;
    RowSet rows;
    // One row per call until a call answers an empty set, as the program's loading code reads.
    while (table->QueryRows(1, 0, &rows) == S_OK && !rows.empty())
        read.push_back(rows[0]);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0][2].str, QStringLiteral("new"));
    EXPECT_EQ(read[1][2].str, QStringLiteral("middle"));
    EXPECT_EQ(read[2][2].str, QStringLiteral("old"));
    // Every column of the nameless row except index 1 carries exactly the requested tag. The row
    // keeps all six slots, so positions still line up with `columns`.
    for (size_t i = 0; i < columns.size(); ++i) {
        if (i != 1) {
            EXPECT_EQ(read[1][i].ulPropTag, columns[i]) << i;
        }
    }
    // The gap keeps the property ID of PR_SENDER_NAME with type PT_ERROR. Its `l` holds
    // MAPI_E_NOT_FOUND.
    EXPECT_EQ(read[1][1].ulPropTag, PROP_TAG(PT_ERROR, PROP_ID(PR_SENDER_NAME)));
    EXPECT_EQ(read[1][1].l, MAPI_E_NOT_FOUND);
    EXPECT_EQ(read[1][5].l, MSGFLAG_READ);
    // The delivery time comes back in `ft` unchanged from what was stored, 3000.
    EXPECT_EQ(read[0][4].ft, 3000);
    // A sort key the table cannot sort by is refused with MAPI_E_NO_SUPPORT instead of being
    // ignored.
    EXPECT_EQ(table->SortTable({{{PR_ROWID, TABLE_SORT_DESCEND}}, 0, 0}, 0), MAPI_E_NO_SUPPORT);
}

// Opening the message a contents table has just answered takes a shortcut by its row;
// it must find exactly what a search by entry finds: the right message, nothing once
// it is deleted (also when a newer message has taken over its row), and nothing from
// a folder of another store.
TEST(MapiStore, OpeningTheRowJustReadFindsWhatTheEntryNames)
{
    zvtest::TempDevice device;
    MapiEnvironment env{device.Device(), nullptr, {}};
    std::unique_ptr<DeviceStore> admin;
    ASSERT_EQ(DeviceStore::Create(env, &admin), S_OK);
    std::vector<QByteArray> entries;
    // entries[0] names "old" and entries[1] names "new", in the order given.
    ASSERT_EQ(admin->AddMessages(ROLE_INBOX, {Received(QStringLiteral("old"), QStringLiteral("+1"), 1000),
                                              Received(QStringLiteral("new"), QStringLiteral("+2"), 3000)},
                                 &entries),
              S_OK);
    Opened o = OpenSms(env);
    MapiPtr<MapiFolder> inbox = OpenReceiveFolder(o.store.Get());
    // The subject of the message `entry` names, opened through `folder`; "-" for none.
    auto subjectOf = [](MapiFolder *folder, const QByteArray &entry) {
        MapiPtr<MapiMessage> message;
        if (folder->OpenEntry(entry, nullptr, 0, nullptr, message.Receive()) != S_OK || !message)
            return QStringLiteral("-");
        Row values;
        return message->GetProps({PR_SUBJECT}, MAPI_UNICODE, &values) == S_OK ? values[0].str : QStringLiteral("?");
    };
    // Reads the whole contents table oldest first, so "new" is the row answered last.
    auto readAll = [&] {
        MapiPtr<MapiTable> table;
        ASSERT_EQ(inbox->GetContentsTable(0, table.Receive()), S_OK);
        ASSERT_EQ(table->SortTable({{{PR_MESSAGE_DELIVERY_TIME, TABLE_SORT_ASCEND}}, 0, 0}, 0), S_OK);
        ASSERT_EQ(table->SetColumns({PR_SUBJECT, PR_ENTRYID}, 0), S_OK);
        RowSet rows;
        while (table->QueryRows(1, 0, &rows) == S_OK && !rows.empty()) {
        }
    };

    readAll();
    // "new" is the row just answered and takes the shortcut; "old" has to be found the ordinary
    // way.
    EXPECT_EQ(subjectOf(inbox.Get(), entries[1]), QStringLiteral("new"));
    EXPECT_EQ(subjectOf(inbox.Get(), entries[0]), QStringLiteral("old"));

    // The E-mail store's inbox is a folder of another store, so the SMS entry must not open
    // through it even right after the SMS table answered that row.
    MapiPtr<MsgStore> mail = OpenStoreNamed(o.session.Get(), QStringLiteral("E-mail"));
    ASSERT_TRUE(mail);
    MapiPtr<MapiFolder> mailInbox = OpenReceiveFolder(mail.Get());
    readAll();
    EXPECT_EQ(subjectOf(mailInbox.Get(), entries[1]), QStringLiteral("-"));

    // The row is read again before the delete, so the shortcut points at a message that no longer
    // exists.
    readAll();
    ASSERT_EQ(inbox->DeleteMessages({entries[1]}, 0, nullptr, 0), S_OK);
    EXPECT_EQ(subjectOf(inbox.Get(), entries[1]), QStringLiteral("-"));
    std::vector<QByteArray> newer;
    // A message added after the delete may reuse the deleted row. The old entry must still find
    // nothing, while the new one finds its own message.
    ASSERT_EQ(admin->AddMessages(ROLE_INBOX, {Received(QStringLiteral("newer"), QStringLiteral("+3"), 4000)}, &newer),
              S_OK);
    EXPECT_EQ(subjectOf(inbox.Get(), entries[1]), QStringLiteral("-"));
    EXPECT_EQ(subjectOf(inbox.Get(), newer[0]), QStringLiteral("newer"));
}

// Sending: a message made in Drafts carries its recipient and properties and records
// its submission; GetProps tags what is missing; deleting removes it for good.
TEST(MapiStore, CreateSetSubmitDelete)
{
    zvtest::TempDevice device;
    MapiEnvironment env{device.Device(), nullptr, {}};
    Opened o = OpenSms(env);
    // Drafts is reached through PR_DRAFTS_ENTRYID, as the program's sending code does.
    MapiPtr<MapiFolder> drafts = OpenFolder(o.store.Get(), StoreProp(o.store.Get(), PR_DRAFTS_ENTRYID));
    MapiPtr<MapiMessage> message;
    ASSERT_EQ(drafts->CreateMessage(nullptr, 0, message.Receive()), S_OK);
    // One To recipient of address type "SMS" with an explicitly empty display name. The checks
    // below show the empty name is kept as a value, not turned into a gap.
    const RowSet recipient{{PropLong(PR_RECIPIENT_TYPE, MAPI_TO), PropString(PR_ADDRTYPE, QStringLiteral("SMS")),
                            PropString(PR_EMAIL_ADDRESS, QStringLiteral("+15551234")),
                            PropString(PR_DISPLAY_NAME, QString(""))}};
    ASSERT_EQ(message->ModifyRecipients(MODRECIP_ADD, recipient), S_OK);
    ASSERT_EQ(message->SetProps({PropString(PR_SUBJECT, QStringLiteral("hello")),
                                 PropString(PR_SENDER_EMAIL_ADDRESS, QStringLiteral("+15550100")),
                                 PropLong(PR_MSG_STATUS, MSGSTATUS_SMS), PropLong(PR_MESSAGE_FLAGS, MSGFLAG_UNSENT)}),
              S_OK);
    // The entry ID belongs to the store, so setting it is refused with E_ACCESSDENIED.
    EXPECT_EQ(message->SetProps({PropBinary(PR_ENTRYID, QByteArray("x"))}), E_ACCESSDENIED);
    // An arbitrary tag the message does not know is refused with E_INVALIDARG.
    EXPECT_EQ(message->SetProps({PropLong(0x12340003, 1)}), E_INVALIDARG);
    ASSERT_EQ(message->SubmitMessage(0), S_OK);

    Row values;
    // PR_SENDER_NAME was never set, so the call returns the warning MAPI_W_ERRORS_RETURNED. It
    // still fills all four slots in request order.
    EXPECT_EQ(message->GetProps({PR_SUBJECT, PR_MESSAGE_FLAGS, PR_SENDER_NAME, PR_MSG_STATUS}, MAPI_UNICODE, &values),
              MAPI_W_ERRORS_RETURNED);
    ASSERT_EQ(values.size(), 4u);
    EXPECT_EQ(values[0].str, QStringLiteral("hello"));
    // Submitting adds MSGFLAG_SUBMIT and keeps the MSGFLAG_UNSENT set earlier.
    EXPECT_EQ(values[1].l, MSGFLAG_UNSENT | MSGFLAG_SUBMIT);
    EXPECT_EQ(PROP_TYPE(values[2].ulPropTag), PT_ERROR);
    EXPECT_EQ(values[3].l, MSGSTATUS_SMS);

    MapiPtr<MapiTable> recipients;
    ASSERT_EQ(message->GetRecipientTable(0, recipients.Receive()), S_OK);
    recipients->SetColumns({PR_DISPLAY_NAME, PR_EMAIL_ADDRESS, PR_RECIPIENT_TYPE}, 0);
    RowSet rows;
    ASSERT_EQ(recipients->QueryRows(1, 0, &rows), S_OK);
    ASSERT_EQ(rows.size(), 1u);
    // The empty display name comes back under its own tag with an empty string, not error-tagged.
    EXPECT_EQ(rows[0][0].ulPropTag, PR_DISPLAY_NAME);
    EXPECT_EQ(rows[0][0].str, QString());
    EXPECT_EQ(rows[0][1].str, QStringLiteral("+15551234"));
    EXPECT_EQ(rows[0][2].l, int32_t(MAPI_TO));
    // Past the last recipient, QueryRows still returns S_OK but with no rows.
    ASSERT_EQ(recipients->QueryRows(1, 0, &rows), S_OK);
    EXPECT_TRUE(rows.empty());

    std::unique_ptr<DeviceStore> admin;
    // A second DeviceStore opened on the same device lists the submission, so SubmitMessage wrote
    // it to the store itself.
    ASSERT_EQ(DeviceStore::Create(env, &admin), S_OK);
    std::vector<QByteArray> submitted;
    ASSERT_EQ(admin->Submissions(&submitted), S_OK);
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0], message->EntryId());

    const QByteArray id = message->EntryId();
    EXPECT_EQ(drafts->DeleteMessages({id}, 0, nullptr, 0), S_OK);
    // A second delete of the same ID reports MAPI_E_NOT_FOUND instead of succeeding again.
    EXPECT_EQ(drafts->DeleteMessages({id}, 0, nullptr, 0), MAPI_E_NOT_FOUND);
    // The message object still held here answers MAPI_E_NOT_FOUND once its message is gone.
    EXPECT_EQ(message->GetProps({PR_SUBJECT}, 0, &values), MAPI_E_NOT_FOUND);
    MapiPtr<MapiUnknown> gone;
    // OpenEntry fails and leaves `gone` null, so nothing half-open is handed out.
    EXPECT_EQ(o.store->OpenEntry(id, nullptr, 0, nullptr, gone.Receive()), MAPI_E_NOT_FOUND);
    EXPECT_FALSE(gone);
}

// Every operation can be made to fail from a test with the code the test chooses,
// and a failed call hands out nothing.
TEST(MapiStore, PlannedFailures)
{
    zvtest::TempDevice device;
    // The plan knows the names in kMapiFaultPoints. The environment carries a pointer to it, so
    // arming it below affects the objects already opened.
    FaultPlan faults{kMapiFaultPoints};
    MapiEnvironment env{device.Device(), &faults, {}};
    Opened o = OpenSms(env);
    ASSERT_TRUE(o.store);
    QByteArray inbox;
    // Flags 0 here, where other tests pass MAPI_UNICODE, so this path is reached without the
    // Unicode flag too.
    ASSERT_EQ(o.store->GetReceiveFolder(QString(), 0, &inbox), S_OK);
    MapiPtr<MapiFolder> folder = OpenFolder(o.store.Get(), inbox);
    MapiPtr<MapiMessage> message;
    ASSERT_EQ(folder->CreateMessage(nullptr, 0, message.Receive()), S_OK);
    MapiPtr<MapiTable> table;
    ASSERT_EQ(folder->GetContentsTable(0, table.Receive()), S_OK);

    // Any failure code will do. Each case must return exactly this value, unchanged.
    const Result code = static_cast<Result>(0x80040115u);
    const struct {
        const char *operation;                // planned failure name
        std::function<Result()> call;         // the call that must fail with `code`
    } cases[] = {
        {"Mapi.MAPILogonEx", [&] { MapiPtr<MapiSession> s; Result r = MAPILogonEx(env, 0, {}, {}, 0, s.Receive());
                              return s ? S_OK : r; }},
        {"Mapi.Session.GetMsgStoresTable", [&] { MapiPtr<MapiTable> t; return o.session->GetMsgStoresTable(0, t.Receive()); }},
        {"Mapi.Session.OpenMsgStore", [&] { MapiPtr<MsgStore> s; return o.session->OpenMsgStore(0, o.store->EntryId(), nullptr, 0, s.Receive()); }},
        {"Mapi.Session.CompareEntryIDs", [&] { uint32_t e; return o.session->CompareEntryIDs(inbox, inbox, 0, &e); }},
        {"Mapi.Store.GetReceiveFolder", [&] { QByteArray e; return o.store->GetReceiveFolder(QString(), 0, &e); }},
        {"Mapi.Store.GetProps", [&] { Row v; return o.store->GetProps({PR_IPM_OUTBOX_ENTRYID}, 0, &v); }},
        {"Mapi.Store.OpenEntry", [&] { MapiPtr<MapiUnknown> x; return o.store->OpenEntry(inbox, nullptr, 0, nullptr, x.Receive()); }},
        {"Mapi.Store.Advise", [&] { return o.store->Advise({}, fnevObjectCreated, nullptr, nullptr); }},
        {"Mapi.Store.Unadvise", [&] { return o.store->Unadvise(1); }},
        {"Mapi.Folder.GetContentsTable", [&] { MapiPtr<MapiTable> t; return folder->GetContentsTable(0, t.Receive()); }},
        {"Mapi.ContentsTable.SortTable", [&] { return table->SortTable({{{PR_MESSAGE_DELIVERY_TIME, 1}}, 0, 0}, 0); }},
        {"Mapi.ContentsTable.SetColumns", [&] { return table->SetColumns({PR_ENTRYID}, 0); }},
        {"Mapi.ContentsTable.QueryRows", [&] { RowSet r; return table->QueryRows(1, 0, &r); }},
        {"Mapi.Folder.OpenEntry", [&] { MapiPtr<MapiMessage> m; return folder->OpenEntry(message->EntryId(), nullptr, 0, nullptr, m.Receive()); }},
        {"Mapi.Folder.CreateMessage", [&] { MapiPtr<MapiMessage> m; return folder->CreateMessage(nullptr, 0, m.Receive()); }},
        {"Mapi.Folder.DeleteMessages", [&] { return folder->DeleteMessages({message->EntryId()}, 0, nullptr, 0); }},
        {"Mapi.Message.GetProps", [&] { Row v; return message->GetProps({PR_SUBJECT}, 0, &v); }},
        {"Mapi.Message.SetProps", [&] { return message->SetProps({PropString(PR_SUBJECT, QStringLiteral("x"))}); }},
        {"Mapi.Message.ModifyRecipients", [&] { return message->ModifyRecipients(MODRECIP_ADD, {}); }},
        {"Mapi.Message.GetRecipientTable", [&] { MapiPtr<MapiTable> t; return message->GetRecipientTable(0, t.Receive()); }},
        {"Mapi.RecipientTable.QueryRows", [&] { MapiPtr<MapiTable> t; message->GetRecipientTable(0, t.Receive());
                                           // Only QueryRows is armed, so GetRecipientTable
                                           // succeeds first and its result is not checked.
                                           RowSet r; return t->QueryRows(1, 0, &r); }},
        {"Mapi.Message.SubmitMessage", [&] { return message->SubmitMessage(0); }},
        {"Mapi.SmsGetPhoneNumber", [&] { SmsAddress a; return SmsGetPhoneNumber(env, &a); }},
        {"Mapi.SmsGetDeliveredTime", [&] { int64_t t = 0; return SmsGetDeliveredTime(env, message->EntryId(), &t); }},
        {"Mapi.MailSyncMessages", [&] { return MailSyncMessages(env, QStringLiteral("SMS"), 9); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.operation);
        // Arms just the named point for this case. Clear runs before the next case so no point
        // stays armed.
        faults.Fail(c.operation, code, 1);
        EXPECT_EQ(c.call(), code);
        faults.Clear();
    }
    // The failed delete and submit left the message as it was.
    Row values;
    // Among the cases, DeleteMessages, SetProps and SubmitMessage all failed. S_OK shows the
    // message still exists, and flags without MSGFLAG_SUBMIT show the failed submit changed
    // nothing.
    EXPECT_EQ(message->GetProps({PR_MESSAGE_FLAGS}, 0, &values), S_OK);
    EXPECT_EQ(values[0].l, MSGFLAG_UNSENT);
}

// The device's own number is a device setting; sync requests name an existing account.
TEST(MapiStore, PhoneNumberAndSync)
{
    zvtest::TempDevice device;
    QStringList synced;
    // The callback records each account a sync request reaches and reports success.
    MapiEnvironment env{device.Device(), nullptr, [&](const QString &account, uint32_t) {
                            synced << account;
                            return S_OK;
                        }};
    std::unique_ptr<DeviceStore> made;  // the store a new device comes with
    ASSERT_EQ(DeviceStore::Create(env, &made), S_OK);
    SmsAddress own;
    // A device set up by DeviceStore::Create has no own number yet. The lookup answers
    // MAPI_E_NOT_FOUND and leaves the address empty.
    EXPECT_EQ(SmsGetPhoneNumber(env, &own), MAPI_E_NOT_FOUND);
    EXPECT_TRUE(own.address.isEmpty());
    ASSERT_EQ(SmsSetPhoneNumber(env, QStringLiteral("+15550100")), S_OK);
    ASSERT_EQ(SmsGetPhoneNumber(env, &own), S_OK);
    EXPECT_EQ(own.address, QStringLiteral("+15550100"));
    EXPECT_EQ(MailSyncMessages(env, QStringLiteral("SMS"), 9), S_OK);
    // An unknown account is refused before the callback runs, so `synced` ends up holding only
    // "SMS".
    EXPECT_EQ(MailSyncMessages(env, QStringLiteral("Nope"), 9), MAPI_E_NOT_FOUND);
    EXPECT_EQ(synced, QStringList{QStringLiteral("SMS")});
}

// A contents table read in steps keeps its place when given new columns and when the
// session writes in between (also after another connection wrote), counts its rows and
// answers nothing more at its end.
TEST(MapiStore, ContentsTableCursor)
{
    zvtest::TempDevice device;
    MapiEnvironment env{device.Device(), nullptr, {}};
    std::unique_ptr<DeviceStore> admin;
    ASSERT_EQ(DeviceStore::Create(env, &admin), S_OK);
    std::vector<StoredMessage> five;
    // Subjects "0" to "4" with times 100 to 104, so the descending table starts at "4".
    for (int i = 0; i < 5; ++i)
        five.push_back(Received(QString::number(i), QStringLiteral("+1"), 100 + i));
    ASSERT_EQ(admin->AddMessages(ROLE_INBOX, five, nullptr), S_OK);
    Opened o = OpenSms(env);
    MapiPtr<MapiFolder> folder = OpenReceiveFolder(o.store.Get());
    MapiPtr<MapiTable> table;
    ASSERT_EQ(folder->GetContentsTable(0, table.Receive()), S_OK);
    ASSERT_EQ(table->SortTable({{{PR_MESSAGE_DELIVERY_TIME, TABLE_SORT_DESCEND}}, 0, 0}, 0), S_OK);
    ASSERT_EQ(table->SetColumns({PR_SUBJECT}, 0), S_OK);
    uint32_t count = 0;
    ASSERT_EQ(table->GetRowCount(0, &count), S_OK);
    EXPECT_EQ(count, 5u);
    RowSet rows;
    ASSERT_EQ(table->QueryRows(1, 0, &rows), S_OK);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].str, QStringLiteral("4"));
    // New columns do not move the cursor: the next row is "3", and the subject now sits at index 1
    // behind the entry ID.
    ASSERT_EQ(table->SetColumns({PR_ENTRYID, PR_SUBJECT}, 0), S_OK);
    ASSERT_EQ(table->QueryRows(1, 0, &rows), S_OK);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][1].str, QStringLiteral("3"));
    EXPECT_EQ(rows[0][0].ulPropTag, PR_ENTRYID);

    // Written through a separate connection with time 1, older than every earlier message, so it
    // sorts after "0".
    ASSERT_EQ(admin->AddMessages(ROLE_INBOX, {Received(QStringLiteral("x"), QStringLiteral("+2"), 1)}, nullptr), S_OK);
    MapiPtr<MapiMessage> created;
    // Created by the session itself. It has no subject, so its row shows a gap and sorts after
    // "x".
    ASSERT_EQ(folder->CreateMessage(nullptr, 0, created.Receive()), S_OK);

    // Asks for 10 rows but only 5 remain. The result shows the table sees both writes made after
    // it was opened.
    ASSERT_EQ(table->QueryRows(10, 0, &rows), S_OK);
    QStringList rest;
    for (const Row &row : rows)
        rest << (row[1].ulPropTag == PR_SUBJECT ? row[1].str : QStringLiteral("(none)"));
    EXPECT_EQ(rest, (QStringList{"2", "1", "0", "x", "(none)"}));
    // At the end, QueryRows returns S_OK with an empty set, as with the recipient table.
    ASSERT_EQ(table->QueryRows(1, 0, &rows), S_OK);
    EXPECT_TRUE(rows.empty());
    // Asking for zero rows is refused with E_INVALIDARG instead of answering an empty set.
    EXPECT_EQ(table->QueryRows(0, 0, &rows), E_INVALIDARG);
}
