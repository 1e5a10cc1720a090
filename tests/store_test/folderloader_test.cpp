#include "boxtextrecorder.h"
#include "contacts/contactsconnection.h"
#include "contacts/contacttable.h"
#include "model/conversationgrouper.h"
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapidefs.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/storedatabase.h"
#include "settings/settings.h"
#include "store/folderloader.h"
#include "store/loaderlistener.h"
#include "store/storesession.h"
#include "filetimes.h"
#include "tempdevice.h"

#include <QDateTime>
#include <QWidget>
#include <gtest/gtest.h>

using namespace zv;
using namespace zv::mapi;

namespace {

StoredMessage Received(const QString &from, const QString &name, const QString &text, int day,
                       int flags = MSGFLAG_READ)
{
    StoredMessage m;
    m.senderAddress = from;
    m.senderName = name;
    m.subject = text;
    m.deliveryTime = zvtest::Utc(2026, 5, day, 12);
    m.flags = flags;
    return m;
}

StoredMessage Sent(const QString &text, int day, std::vector<std::pair<QString, QString>> to)
{
    StoredMessage m;
    m.subject = text;
    m.deliveryTime = zvtest::Utc(2026, 5, day, 12);
    m.modificationTime = zvtest::Utc(2026, 5, day, 13);
    for (const auto &[name, address] : to) {
        StoredRecipient r;
        r.displayName = name;
        r.address = address;
        m.recipients.push_back(r);
    }
    return m;
}

// Records what the load tells the program: progress and fills as events.
struct RecordingListener : LoaderListener {
    explicit RecordingListener(QStringList &events) : events(events) {}
    void LoadProgress() override { events << QStringLiteral("progress"); }
    void ConversationsLoaded() override { events << QStringLiteral("fill"); }
    QWidget *WarningOwner() const override { return nullptr; }
    QStringList &events;
};

// A device with a store, the session and a loader whose message boxes are recorded.
struct LoaderFixture {
    LoaderFixture()
    {
        env.device = device.Device();
        env.faults = &faults;
        std::unique_ptr<DeviceStore> store;
        EXPECT_EQ(DeviceStore::Create(env, &store), S_OK);
        deviceStore = std::move(store);
        StoreSessionContext context;
        context.env = env;
        context.boxes = &boxHost;
        session = std::make_unique<StoreSession>(std::move(context));
        EXPECT_TRUE(session->LogOnToStore(nullptr));
        loader = std::make_unique<FolderLoader>(*session, model, grouper, &listener, &boxHost, &faults);
    }
    void Put(int32_t role, const StoredMessage &m)
    {
        ASSERT_EQ(deviceStore->AddMessages(role, {m}, nullptr), S_OK);
    }
    Conversation Find(const QString &number) const
    {
        for (const Conversation &c : model.conversations)
            if (c.number == number)
                return c;
        return {};
    }

    QStringList boxes;   // message boxes shown, first (the session reports until it is gone)
    zvtest::BoxTextRecorder boxHost{boxes};  // the session's and the loader's boxes, into boxes
    QStringList events;  // progress, completion and fills, in order
    zvtest::TempDevice device;
    FaultPlan faults{kMapiFaultPoints, kFolderLoaderFaultPoints};
    MapiEnvironment env;
    std::unique_ptr<DeviceStore> deviceStore;
    std::unique_ptr<StoreSession> session;
    ModelTables model;
    ContactTable contacts;
    ContactsConnection connection;
    Settings settings;
    ConversationGrouper grouper{model, contacts, connection, settings};
    RecordingListener listener{events};
    std::unique_ptr<FolderLoader> loader;
};

}  // namespace

// The main path: all three folders into conversations, with the kinds, read marks,
// recipients and folder identifiers the screens rely on.
TEST(FolderLoader, LoadsAllThreeFolders)
{
    LoaderFixture f;
    f.Put(ROLE_INBOX, Received(QStringLiteral("+15550001"), QStringLiteral("Ann"), QStringLiteral("hello\nthere"), 1, 0));
    f.Put(ROLE_INBOX, Received(QStringLiteral("+15550001"), QStringLiteral("Ann"), QStringLiteral("read one"), 2));
    f.Put(ROLE_INBOX, Received(QStringLiteral("+15550009"), QStringLiteral("Mms"), QStringLiteral("picture"), 3,
                               MSGFLAG_READ | MSGFLAG_HASATTACH));
    f.Put(ROLE_OUTBOX, Sent(QStringLiteral("queued"), 4, {{QStringLiteral("Ann"), QStringLiteral("+15550001")}}));
    f.Put(ROLE_SENT_ITEMS, Sent(QStringLiteral("to both"), 5,
                                {{QStringLiteral("Ann"), QStringLiteral("+15550001")},
                                 {QString(), QStringLiteral("+15550002")}}));
    f.loader->LoadAllMessages(nullptr);

    EXPECT_TRUE(f.boxes.isEmpty()) << f.boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(f.events, QStringList{QStringLiteral("fill")});  // no owner: no progress
    ASSERT_EQ(f.model.conversations.Count(), 2);
    const Conversation ann = f.Find(QStringLiteral("+15550001"));
    ASSERT_EQ(ann.messages.Count(), 4);
    EXPECT_EQ(ann.messages.At(0).body, QStringLiteral("hello\nthere"));  // the line break reaches the layout
    EXPECT_EQ(ann.messages.At(0).unread, 1);
    EXPECT_EQ(ann.messages.At(0).kind, MESSAGE_RECEIVED);
    EXPECT_EQ(ann.messages.At(1).unread, 0);
    EXPECT_EQ(ann.messages.At(2).kind, MESSAGE_OUTGOING);
    EXPECT_EQ(ann.messages.At(3).kind, MESSAGE_SENT);
    const QDateTime local = QDateTime(QDate(2026, 5, 1), QTime(12, 0), Qt::UTC).toLocalTime();
    EXPECT_EQ(ann.messages.At(0).time.hour, local.time().hour());
    // The conversation is named by the store's display name; the second recipient has
    // none: a conversation with an empty name (shown by its number), its message sharing
    // the sent message's entry identifier.
    EXPECT_EQ(ann.name, QStringLiteral("Ann"));
    const Conversation other = f.Find(QStringLiteral("+15550002"));
    ASSERT_EQ(other.messages.Count(), 1);
    EXPECT_TRUE(other.name.isEmpty());
    EXPECT_EQ(other.number, QStringLiteral("+15550002"));
    EXPECT_EQ(f.model.messageIds.Get(other.messages.At(0).idIndex).bytes,
              f.model.messageIds.Get(ann.messages.At(3).idIndex).bytes);
    EXPECT_EQ(f.model.folderIds.Count(), 3);
    EXPECT_EQ(f.model.folderIds.Get(2).kind, FOLDER_SENT_ITEMS);
}

// Progress goes to an owner only, between the Outbox and Sent Items; an empty Sent
// Items folder is what the first-run notice looks for.
TEST(FolderLoader, ProgressAndMissingSentItems)
{
    LoaderFixture f;
    f.Put(ROLE_INBOX, Received(QStringLiteral("+15550001"), QStringLiteral("Ann"), QStringLiteral("hi"), 1));
    QWidget owner;
    f.loader->LoadAllMessages(&owner);
    EXPECT_EQ(f.events, (QStringList{QStringLiteral("progress"), QStringLiteral("fill")}));
    EXPECT_TRUE(f.loader->SentItemsMissing());
    EXPECT_EQ(f.loader->LoadPhase(), 3);
}

// Each failing reader shows message 78 with its folder word and step, and the next
// folder is still read.
TEST(FolderLoader, ReaderFailuresShowMessage78)
{
    struct Case {
        const char *fault;    // the store operation made to fail
        const char *message;  // the box expected
        bool sentRead;        // whether Sent Items still loaded
        int skip = -1;        // calls let through before the failure; -1 fails every call
    };
    const Case cases[] = {
        {"Mapi.Store.GetReceiveFolder",
         "Some messages in your 'Recieved' folder may not be shown. (Error:Full)", true},
        {"Mapi.Store.GetProps",  // both readers read their folder property this way
         "Some messages in your 'Outgoing' folder may not be shown. (Error:GetProps Failed.)", false},
        {"Mapi.RecipientTable.SetColumns", nullptr, true},  // the loader sets no recipient columns
        {"Mapi.ContentsTable.SortTable",  // the third sort is the Sent Items'
         "Some messages in your 'Sent' folder may not be shown. (Error:Sort Table Failed.)", false, 2},
        {"Mapi.Message.GetRecipientTable",
         "Some messages in your 'Outgoing' folder may not be shown. (Error:Msg Recip Table Failed.)", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fault);
        LoaderFixture f;
        f.Put(ROLE_INBOX, Received(QStringLiteral("+15550001"), QStringLiteral("Ann"), QStringLiteral("in"), 1));
        f.Put(ROLE_OUTBOX, Sent(QStringLiteral("out"), 2, {{QStringLiteral("Bo"), QStringLiteral("+15550002")}}));
        f.Put(ROLE_SENT_ITEMS, Sent(QStringLiteral("sent"), 3, {{QStringLiteral("Cy"), QStringLiteral("+15550003")}}));
        if (c.skip >= 0)
            f.faults.FailAfter(c.fault, c.skip);
        else
            f.faults.Fail(c.fault);
        f.loader->LoadAllMessages(nullptr);
        if (c.message) {
            ASSERT_FALSE(f.boxes.isEmpty());
            EXPECT_TRUE(f.boxes.first().startsWith(QStringLiteral("Error: A problem occurred when loading your Text Messages.")));
            EXPECT_TRUE(f.boxes.first().endsWith(QString::fromUtf8(c.message))) << f.boxes.first().toStdString();
        } else {
            EXPECT_TRUE(f.boxes.isEmpty());
        }
        EXPECT_EQ(f.Find(QStringLiteral("+15550003")).messages.Count(), c.sentRead ? 1 : 0);
        EXPECT_EQ(f.loader->SentItemsMissing(), !c.sentRead);
        EXPECT_TRUE(f.events.contains(QStringLiteral("fill")));
    }
}

// A fault part way through the load keeps the messages read so far, and they are in
// time order when the store is given back: a store report handled right after adds
// to these conversations and must find them ordered.
TEST(FolderLoader, FaultMidLoadLeavesConversationsInOrder)
{
    struct Case { const char *point; int messages; };
    const Case cases[] = {
        {"FolderLoader.FaultInInbox", 5},
        {"FolderLoader.FaultInOutbox", 6},
        {"FolderLoader.FaultInSentItems", 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.point);
        LoaderFixture f;
        for (int day : {1, 5, 3})
            f.Put(ROLE_INBOX, Received(QStringLiteral("+15550001"), QStringLiteral("Ann"), QStringLiteral("in%1").arg(day), day));
        for (int day : {4, 2})
            f.Put(ROLE_INBOX, Received(QStringLiteral("+15550002"), QStringLiteral("Bo"), QStringLiteral("in%1").arg(day), day));
        f.Put(ROLE_OUTBOX, Sent(QStringLiteral("out"), 2, {{QStringLiteral("Ann"), QStringLiteral("+15550001")}}));
        f.Put(ROLE_SENT_ITEMS, Sent(QStringLiteral("sent"), 4, {{QStringLiteral("Ann"), QStringLiteral("+15550001")}}));
        f.faults.Fail(c.point, E_FAIL, 1);
        f.loader->LoadAllMessages(nullptr);
        ASSERT_EQ(f.boxes.size(), 1);
        EXPECT_FALSE(f.grouper.InBulkLoad());
        int total = 0;
        for (const Conversation &conversation : f.model.conversations) {
            total += conversation.messages.Count();
            for (int i = 1; i < conversation.messages.Count(); ++i)
                EXPECT_LE(CompareToSecond(conversation.messages.At(i - 1).time, conversation.messages.At(i).time), 0)
                    << conversation.messages.At(i - 1).body.Text().toStdString() << " before "
                    << conversation.messages.At(i).body.Text().toStdString();
        }
        EXPECT_EQ(total, c.messages);
        EXPECT_TRUE(f.session->OpenSmsStore(nullptr));
        f.session->ReleaseSmsStore();
    }
}

// A store that cannot be found loads nothing, and the rest of the load runs on an
// empty model.
TEST(FolderLoader, NoSmsStore)
{
    LoaderFixture f;
    ASSERT_EQ(f.deviceStore->ReplaceStores({QStringLiteral("ActiveSync"), QStringLiteral("sms")}), S_OK);
    f.loader->LoadAllMessages(nullptr);
    EXPECT_TRUE(f.boxes.contains(QStringLiteral("FindSMSMessage Store Failed")));
    EXPECT_EQ(f.model.conversations.Count(), 0);
    EXPECT_TRUE(f.events.contains(QStringLiteral("fill")));
}

// A fault inside the load stops it where it is and shows the text of its phase; the
// store is given back so later operations can open it.
TEST(FolderLoader, FaultGuardTextsByPhase)
{
    struct Case { const char *point; int phase; const char *start; };
    const Case cases[] = {
        {"FolderLoader.FaultInInbox", 0, "A Load Error has occurred while loading your Text Inbox."},
        {"FolderLoader.FaultInOutbox", 1, "A Load Error has occurred while loading your Outbox Messages."},
        {"FolderLoader.FaultInSentItems", 2, "A Load Error has occurred while loading your Sent Messages."},
        {"FolderLoader.FaultAfterFolders", 3, "A Load Error has occurred after Loading Completed."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.point);
        LoaderFixture f;
        f.Put(ROLE_INBOX, Received(QStringLiteral("+15550001"), QStringLiteral("Ann"), QStringLiteral("in"), 1));
        f.faults.Fail(c.point, E_FAIL, 1);
        f.loader->LoadAllMessages(nullptr);
        ASSERT_EQ(f.boxes.size(), 1);
        EXPECT_TRUE(f.boxes.first().startsWith(QString::fromUtf8(c.start)));
        EXPECT_FALSE(f.events.contains(QStringLiteral("fill")));
        EXPECT_TRUE(f.session->OpenSmsStore(nullptr));
        f.session->ReleaseSmsStore();
    }
    EXPECT_TRUE(FolderLoader::FaultText(-1).startsWith(QStringLiteral("A Load Error has occurred. This may be")));
}
