// Deleting a message from the folder its kind names (with the Outbox for an outgoing
// message that was never sent), every failure text of the deletion, and setting the
// read flag exactly once.
#include "boxtextrecorder.h"
#include "model/textmessage.h"
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapidefs.h"
#include "store/storeedits.h"
#include "store/storesession.h"
#include "tempdevice.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <map>

using namespace zv;
using namespace zv::mapi;

namespace {

// A logged-on session over a device with one message in each of the Inbox, the
// Outbox and Sent Items; boxes are recorded.
struct EditsFixture {
    EditsFixture()
    {
        env.device = device.Device();
        env.faults = &faults;
        EXPECT_EQ(DeviceStore::Create(env, &deviceStore), S_OK);
        received = Add(ROLE_INBOX, QStringLiteral("received"), 0);
        outgoing = Add(ROLE_OUTBOX, QStringLiteral("outgoing"), MSGFLAG_UNSENT);
        sent = Add(ROLE_SENT_ITEMS, QStringLiteral("sent"), MSGFLAG_READ);
        StoreSessionContext context;
        context.env = env;
        context.boxes = &boxHost;
        session = std::make_unique<StoreSession>(std::move(context));
        EXPECT_TRUE(session->LogOnToStore(nullptr));
    }
    QByteArray Add(int32_t role, const QString &text, int32_t flags)
    {
        StoredMessage m;
        m.subject = text;
        m.senderAddress = QStringLiteral("+15550100");
        m.flags = flags;
        std::vector<QByteArray> entries;
        EXPECT_EQ(deviceStore->AddMessages(role, {m}, &entries), S_OK);
        return entries.empty() ? QByteArray() : entries.front();
    }
    // What each folder of "SMS" holds now: the texts by folder role.
    std::map<int32_t, QStringList> Contents()
    {
        std::vector<ListedFolder> folders;
        EXPECT_EQ(deviceStore->List(&folders), S_OK);
        std::map<int32_t, QStringList> contents;
        for (const ListedFolder &f : folders) {
            if (f.storeName != QLatin1String("SMS"))
                continue;
            QStringList &texts = contents[f.role];
            for (const ListedMessage &m : f.messages)
                texts << m.message.subject;
        }
        return contents;
    }
    int32_t Flags(const QByteArray &entry)
    {
        std::vector<ListedFolder> folders;
        EXPECT_EQ(deviceStore->List(&folders), S_OK);
        for (const ListedFolder &f : folders) {
            for (const ListedMessage &m : f.messages) {
                if (m.entry == entry)
                    return m.message.flags;
            }
        }
        return -1;
    }
    QByteArray FolderEntry(int32_t role)
    {
        std::vector<ListedFolder> folders;
        EXPECT_EQ(deviceStore->List(&folders), S_OK);
        for (const ListedFolder &f : folders) {
            if (f.storeName == QLatin1String("SMS") && f.role == role)
                return f.entry;
        }
        return {};
    }
    Result Delete(const QByteArray &entry, int32_t kind)
    {
        EXPECT_TRUE(session->OpenSmsStore(nullptr));
        const Result hr = DeleteMessageInStore(*session, *session->SmsStore(), entry, kind);
        session->ReleaseSmsStore();
        return hr;
    }
    Result MarkRead(const QByteArray &entry)
    {
        EXPECT_TRUE(session->OpenSmsStore(nullptr));
        const Result hr = MarkMessageReadInStore(*session->SmsStore(), entry);
        session->ReleaseSmsStore();
        return hr;
    }

    zvtest::TempDevice device;
    FaultPlan faults{kMapiFaultPoints};
    MapiEnvironment env;
    std::unique_ptr<DeviceStore> deviceStore;
    QByteArray received, outgoing, sent;  // the three messages' entry identifiers
    QStringList boxes;
    zvtest::BoxTextRecorder boxHost{boxes};  // records into boxes
    std::unique_ptr<StoreSession> session;
};

const QStringList kReceived{QStringLiteral("received")};
const QStringList kOutgoing{QStringLiteral("outgoing")};
const QStringList kSent{QStringLiteral("sent")};

}  // namespace

// Each kind is deleted from its own folder and nothing else goes with it; an outgoing
// message that never left the Outbox (a failed send) can be deleted too, while a
// message that is not where its kind says stays and is reported not found.
TEST(StoreEdits, DeletesFromTheFolderOfItsKind)
{
    const struct {
        const char *what;
        const char *message;  // "received", "outgoing", "sent" or "unknown"
        int32_t kind;
        Result result;
        QStringList inbox, outbox, sentItems;  // what stays
    } cases[] = {
        {"received from the Inbox", "received", MESSAGE_RECEIVED, S_OK, {}, kOutgoing, kSent},
        {"sent from Sent Items", "sent", MESSAGE_SENT, S_OK, kReceived, kOutgoing, {}},
        {"outgoing, unsent, from the Outbox", "outgoing", MESSAGE_OUTGOING, S_OK, kReceived, {}, kSent},
        {"outgoing, sent meanwhile, from Sent Items", "sent", MESSAGE_OUTGOING, S_OK, kReceived, kOutgoing, {}},
        {"sent kind is never looked for in the Outbox", "outgoing", MESSAGE_SENT, MAPI_E_NOT_FOUND, kReceived,
         kOutgoing, kSent},
        {"received kind is looked for in the Inbox only", "sent", MESSAGE_RECEIVED, MAPI_E_NOT_FOUND, kReceived,
         kOutgoing, kSent},
        {"unknown received", "unknown", MESSAGE_RECEIVED, MAPI_E_NOT_FOUND, kReceived, kOutgoing, kSent},
        {"unknown sent", "unknown", MESSAGE_SENT, MAPI_E_NOT_FOUND, kReceived, kOutgoing, kSent},
        {"unknown outgoing", "unknown", MESSAGE_OUTGOING, MAPI_E_NOT_FOUND, kReceived, kOutgoing, kSent},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EditsFixture f;
        const std::map<QString, QByteArray> entries{{QStringLiteral("received"), f.received},
                                                    {QStringLiteral("outgoing"), f.outgoing},
                                                    {QStringLiteral("sent"), f.sent},
                                                    {QStringLiteral("unknown"), QByteArray("no such entry")}};
        EXPECT_EQ(f.Delete(entries.at(QLatin1String(c.message)), c.kind), c.result);
        EXPECT_TRUE(f.boxes.isEmpty()) << f.boxes.join(QLatin1Char('|')).toStdString();
        std::map<int32_t, QStringList> contents = f.Contents();
        EXPECT_EQ(contents[ROLE_INBOX], c.inbox);
        EXPECT_EQ(contents[ROLE_OUTBOX], c.outbox);
        EXPECT_EQ(contents[ROLE_SENT_ITEMS], c.sentItems);
    }
}

// A folder that cannot be found or opened must say which step failed (the caller adds
// its own "Unable to Delete Current Message."), and the message must stay stored.
TEST(StoreEdits, DeleteFailuresShowTheirTextAndKeepTheMessage)
{
    const struct {
        const char *what;
        const char *point;  // the failing operation; null for a removed Sent Items folder
        int skip;           // successful calls before it fails
        const char *message;
        int32_t kind;
        QStringList texts;
    } cases[] = {
        {"Sent Items not named", "Mapi.Store.GetProps", 0, "sent", MESSAGE_SENT, {"Outgoing GetProps Failed."}},
        {"Sent Items not opened", "Mapi.Store.OpenEntry", 0, "sent", MESSAGE_SENT, {"Outgoing OpenEntry Failed."}},
        {"no Sent Items folder", nullptr, 0, "sent", MESSAGE_SENT, {"Outgoing OpenEntry Failed."}},
        {"Sent Items refuses the delete", "Mapi.Folder.DeleteMessages", 0, "sent", MESSAGE_SENT, {}},
        {"Outbox not named", "Mapi.Store.GetProps", 1, "outgoing", MESSAGE_OUTGOING, {"Outgoing GetProps Failed."}},
        {"Outbox not opened", "Mapi.Store.OpenEntry", 1, "outgoing", MESSAGE_OUTGOING,
         {"Outgoing OpenEntry Failed."}},
        {"Outbox refuses the delete", "Mapi.Folder.DeleteMessages", 1, "outgoing", MESSAGE_OUTGOING, {}},
        {"no receive folder", "Mapi.Store.GetReceiveFolder", 0, "received", MESSAGE_RECEIVED, {}},
        {"Inbox not opened", "Mapi.Store.OpenEntry", 0, "received", MESSAGE_RECEIVED, {}},
        {"Inbox refuses the delete", "Mapi.Folder.DeleteMessages", 0, "received", MESSAGE_RECEIVED, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EditsFixture f;
        if (!c.point)
            ASSERT_EQ(f.deviceStore->RemoveFolder(QStringLiteral("SMS"), ROLE_SENT_ITEMS), S_OK);
        else if (c.skip == 0)
            f.faults.Fail(c.point, E_FAIL, 1);
        else
            f.faults.FailAfter(c.point, c.skip, E_FAIL);
        const std::map<QString, QByteArray> entries{
            {QStringLiteral("received"), f.received}, {QStringLiteral("outgoing"), f.outgoing},
            {QStringLiteral("sent"), f.sent}};
        const Result hr = f.Delete(entries.at(QLatin1String(c.message)), c.kind);
        EXPECT_TRUE(Failed(hr));
        EXPECT_EQ(f.boxes, c.texts);
        std::map<int32_t, QStringList> contents = f.Contents();
        EXPECT_EQ(contents[ROLE_INBOX], kReceived);
        EXPECT_EQ(contents[ROLE_OUTBOX], kOutgoing);
        if (c.point) {
            EXPECT_EQ(contents[ROLE_SENT_ITEMS], kSent);
        }
    }
}

// The read flag is added to whatever flags the message has, and a message already read
// is not written at all (no needless store change for every message shown): a planned
// SetProps failure only surfaces when a write is actually made.
TEST(StoreEdits, MarkReadSetsTheFlagOnce)
{
    const struct {
        const char *what;
        int32_t flags;       // the message's flags before
        bool setPropsFails;  // a write fails with E_ACCESSDENIED
        Result result;
        int32_t after;       // its flags after
    } cases[] = {
        {"unread", 0, false, S_OK, MSGFLAG_READ},
        {"unread with other flags", MSGFLAG_UNMODIFIED | MSGFLAG_HASATTACH, false, S_OK,
         MSGFLAG_READ | MSGFLAG_UNMODIFIED | MSGFLAG_HASATTACH},
        {"already read", MSGFLAG_READ | MSGFLAG_UNMODIFIED, true, S_OK, MSGFLAG_READ | MSGFLAG_UNMODIFIED},
        {"unread, the write fails", MSGFLAG_UNMODIFIED, true, E_ACCESSDENIED, MSGFLAG_UNMODIFIED},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EditsFixture f;
        const QByteArray entry = f.Add(ROLE_INBOX, QStringLiteral("x"), c.flags);
        if (c.setPropsFails)
            f.faults.Fail("Mapi.Message.SetProps", E_ACCESSDENIED);
        EXPECT_EQ(f.MarkRead(entry), c.result);
        EXPECT_EQ(f.Flags(entry), c.after);
        EXPECT_TRUE(f.boxes.isEmpty());
    }
}

// Marking read must not pretend success when it cannot know the flags, and must never
// write flags into something that is not a message.
TEST(StoreEdits, MarkReadFailures)
{
    const struct {
        const char *what;
        const char *point;  // failing operation, or null
        Result code;        // what it answers
        bool folder;        // the entry is the Inbox's, not a message's
        bool unknown;       // the entry names nothing
        Result result;
    } cases[] = {
        {"flags missing from the answer", "Mapi.Message.GetProps", MAPI_W_ERRORS_RETURNED, false, false, E_FAIL},
        {"flags cannot be read", "Mapi.Message.GetProps", E_FAIL, false, false, E_FAIL},
        {"entry not opened", "Mapi.Store.OpenEntry", E_ACCESSDENIED, false, false, E_ACCESSDENIED},
        {"entry names nothing", nullptr, S_OK, false, true, MAPI_E_NOT_FOUND},
        {"entry is a folder", nullptr, S_OK, true, false, E_OUTOFMEMORY},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EditsFixture f;
        if (c.point)
            f.faults.Fail(c.point, c.code);
        const QByteArray entry = c.folder ? f.FolderEntry(ROLE_INBOX) : c.unknown ? QByteArray("nothing") : f.received;
        EXPECT_EQ(f.MarkRead(entry), c.result);
        f.faults.Clear();
        EXPECT_EQ(f.Flags(f.received), 0);
        EXPECT_TRUE(f.boxes.isEmpty());
    }
}
