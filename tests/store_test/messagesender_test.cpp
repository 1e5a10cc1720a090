// Sending: what the draft holds when it is submitted, every failure text with the
// closing "Message Send Failed.", and telling the program's own draft apart from a
// message that arrives while it is being sent.
#include "boxtextrecorder.h"
#include "model/modeltables.h"
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapifunctions.h"
#include "store/messagesender.h"
#include "store/storesession.h"
#include "tempdevice.h"

#include <QStringList>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

using namespace zv;
using namespace zv::mapi;

namespace {

// A logged-on session whose boxes, synchronisation requests and created reports are
// recorded; each created report is classified as the store's reports handler does.
struct SendFixture {
    SendFixture()
    {
        env.device = device.Device();
        env.faults = &faults;
        env.mailSync = [this](const QString &account, uint32_t flags) {
            syncs << QStringLiteral("%1/%2").arg(account).arg(flags);
            return S_OK;
        };
        EXPECT_EQ(DeviceStore::Create(env, &deviceStore), S_OK);
        StoreSessionContext context;
        context.env = env;
        context.boxes = &boxHost;
        context.onNotify = [this](uint32_t count, const Notification *n) {
            for (uint32_t i = 0; i < count; ++i) {
                if (n[i].ulEventType != fnevObjectCreated)
                    continue;
                const bool own = IsOwnDraftReport(model, n[i].entryId);
                std::lock_guard guard(reportsLock);
                created.push_back({n[i].entryId, own});
                reportsChanged.notify_all();
            }
        };
        session = std::make_unique<StoreSession>(std::move(context));
        EXPECT_TRUE(session->LogOnToStore(nullptr));
        sender = std::make_unique<MessageSender>(*session, model);
    }
    struct Created {
        QByteArray entry;
        bool ownDraft;
    };
    std::vector<Created> WaitForCreated(size_t count)
    {
        std::unique_lock guard(reportsLock);
        reportsChanged.wait_for(guard, std::chrono::seconds(10), [&] { return created.size() >= count; });
        return created;
    }
    QByteArray Deliver(const QString &text)
    {
        StoredMessage m;
        m.subject = text;
        m.senderAddress = QStringLiteral("+15550123");
        m.flags = 0;
        std::vector<QByteArray> entries;
        EXPECT_EQ(deviceStore->AddMessages(ROLE_INBOX, {m}, &entries), S_OK);
        return entries.empty() ? QByteArray() : entries.front();
    }
    std::vector<ListedMessage> Folder(int32_t role)
    {
        std::vector<ListedFolder> folders;
        EXPECT_EQ(deviceStore->List(&folders), S_OK);
        for (ListedFolder &f : folders) {
            if (f.storeName == QLatin1String("SMS") && f.role == role)
                return f.messages;
        }
        return {};
    }

    zvtest::TempDevice device;
    FaultPlan faults{kMapiFaultPoints};
    MapiEnvironment env;
    std::unique_ptr<DeviceStore> deviceStore;
    QStringList boxes;
    zvtest::BoxTextRecorder boxHost{boxes};  // records into boxes
    QStringList syncs;
    ModelTables model;
    std::mutex reportsLock;
    std::condition_variable reportsChanged;
    std::vector<Created> created;
    std::unique_ptr<StoreSession> session;
    std::unique_ptr<MessageSender> sender;
};

}  // namespace

// The draft must carry exactly what the messaging system and the program's own reading
// of the Outbox need: one SMS recipient with the name and number as given, the text,
// the own number as sender, the text-message status and the unsent flag; the program
// shows nothing and the model stays as it was until the store reports the moves.
TEST(MessageSender, SubmitsADraftWithRecipientAndProperties)
{
    SendFixture f;
    ASSERT_EQ(SmsSetPhoneNumber(f.env, QStringLiteral("+15550100")), S_OK);
    EXPECT_EQ(f.sender->SendTextMessage(nullptr, QStringLiteral("Ann Lee"), QStringLiteral("+1 555 0199"),
                                       QStringLiteral("See you at 8")),
              S_OK);
    EXPECT_TRUE(f.boxes.isEmpty()) << f.boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(f.syncs, QStringList{QStringLiteral("SMS/9")});
    const std::vector<ListedMessage> drafts = f.Folder(ROLE_DRAFTS);
    ASSERT_EQ(drafts.size(), 1u);
    const StoredMessage &m = drafts[0].message;
    EXPECT_EQ(m.subject, QStringLiteral("See you at 8"));
    EXPECT_EQ(m.senderAddress, QStringLiteral("+15550100"));
    EXPECT_EQ(m.msgStatus, MSGSTATUS_SMS);
    EXPECT_EQ(m.flags & MSGFLAG_UNSENT, MSGFLAG_UNSENT);
    EXPECT_EQ(m.flags & MSGFLAG_SUBMIT, MSGFLAG_SUBMIT);
    ASSERT_EQ(m.recipients.size(), 1u);
    EXPECT_EQ(m.recipients[0].type, int32_t(MAPI_TO));
    EXPECT_EQ(m.recipients[0].addrType, QStringLiteral("SMS"));
    EXPECT_EQ(m.recipients[0].address, QStringLiteral("+1 555 0199"));
    EXPECT_EQ(m.recipients[0].displayName, QStringLiteral("Ann Lee"));
    std::vector<QByteArray> submitted;
    ASSERT_EQ(f.deviceStore->Submissions(&submitted), S_OK);
    EXPECT_EQ(submitted, std::vector<QByteArray>{drafts[0].entry});
    EXPECT_EQ(f.model.conversations.Count(), 0);
    ModelLock guard(f.model.lock);
    EXPECT_TRUE(f.model.sending.sendInProgress);
    EXPECT_EQ(f.model.sending.ownDraftEntry, drafts[0].entry);
}

// Whatever the user typed, and whatever number they typed, is stored as it stands:
// text and recipient are data, never part of a query, and nothing is cut or changed.
TEST(MessageSender, TextAndRecipientAreStoredAsTyped)
{
    const struct {
        const char *what;
        QString name;
        QString number;
        QString text;
    } cases[] = {
        {"empty name", QString(), QStringLiteral("5550100"), QStringLiteral("hi")},
        {"quotes and SQL", QStringLiteral("O'Brien \"Bob\""), QStringLiteral("1'); DROP TABLE messages;--"),
         QStringLiteral("it's; DELETE FROM messages")},
        {"emoji and right-to-left", QStringLiteral("\u05e9\u05dc\u05d5\u05dd"), QStringLiteral("+972 50 000 0000"),
         QStringLiteral("\U0001F600 \u0645\u0631\u062D\u0628\u0627 \u200F!")},
        {"5,000 characters", QStringLiteral("Long"), QStringLiteral("+15550100"), QString(5000, QLatin1Char('x'))},
        {"only blanks", QStringLiteral("B"), QStringLiteral("5"), QStringLiteral("   ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        SendFixture f;
        EXPECT_EQ(f.sender->SendTextMessage(nullptr, c.name, c.number, c.text), S_OK);
        const std::vector<ListedMessage> drafts = f.Folder(ROLE_DRAFTS);
        ASSERT_EQ(drafts.size(), 1u);
        EXPECT_EQ(drafts[0].message.subject, c.text);
        ASSERT_EQ(drafts[0].message.recipients.size(), 1u);
        EXPECT_EQ(drafts[0].message.recipients[0].address, c.number);
        EXPECT_EQ(drafts[0].message.recipients[0].displayName, c.name);
        EXPECT_FALSE(drafts[0].message.recipients[0].displayName.isNull()) << "an empty name is stored empty";
    }
}

// Every failing step tells the user which step failed and then that the send failed,
// in that order; the synchronisation is asked for anyway, and the result says the
// message was not submitted so the typed text can be kept.
TEST(MessageSender, EachFailingStepShowsItsTextThenSendFailed)
{
    const struct {
        const char *fault;
        QString text;
        bool draftLeft;  // a draft made before the failing step stays in Drafts
    } cases[] = {
        {"Mapi.Session.GetMsgStoresTable", QStringLiteral("FindSMSMessage Store Failed"), false},
        {"Mapi.Store.GetProps", QStringLiteral("Draft GetProps Failed."), false},
        {"Mapi.Store.OpenEntry", QStringLiteral("Draft OpenEntry Failed."), false},
        {"Mapi.Folder.CreateMessage", QStringLiteral("Sms Fail CreateMessage"), false},
        {"Mapi.Message.ModifyRecipients", QStringLiteral("SMS Failed Adding recipient."), true},
        {"Mapi.Message.SetProps", QStringLiteral("SMS Failed 'setprop'"), true},
        {"Mapi.Message.SubmitMessage", QStringLiteral("SMS Failed Submit"), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fault);
        SendFixture f;
        f.faults.Fail(c.fault);
        EXPECT_TRUE(Failed(f.sender->SendTextMessage(nullptr, QStringLiteral("A"), QStringLiteral("1"),
                                                    QStringLiteral("text"))));
        ASSERT_GE(f.boxes.size(), 2);
        EXPECT_EQ(f.boxes.at(f.boxes.size() - 2), c.text);
        EXPECT_EQ(f.boxes.last(), QStringLiteral("Message Send Failed."));
        EXPECT_EQ(f.syncs, QStringList{QStringLiteral("SMS/9")});
        f.faults.Clear();
        EXPECT_EQ(f.Folder(ROLE_DRAFTS).size(), c.draftLeft ? 1u : 0u);
        std::vector<QByteArray> submitted;
        ASSERT_EQ(f.deviceStore->Submissions(&submitted), S_OK);
        EXPECT_TRUE(submitted.empty());
        EXPECT_EQ(f.session->SmsStore(), nullptr) << "the store is released after a failure";
    }
}

// A store without a Drafts folder cannot take a message: the read of its Drafts
// identifier fails and no send is marked as in progress.
TEST(MessageSender, StoreWithoutDraftsLeavesSendStateAlone)
{
    SendFixture f;
    ASSERT_EQ(f.deviceStore->RemoveFolder(QStringLiteral("SMS"), ROLE_DRAFTS), S_OK);
    EXPECT_TRUE(Failed(f.sender->SendTextMessage(nullptr, QString(), QStringLiteral("1"), QStringLiteral("x"))));
    EXPECT_EQ(f.boxes, (QStringList{QStringLiteral("Draft GetProps Failed."), QStringLiteral("Message Send Failed.")}));
    ModelLock guard(f.model.lock);
    EXPECT_FALSE(f.model.sending.sendInProgress);
}

// The program's own draft is reported created like any arriving message. It is
// recognised by its identifier and swallowed once; a message arriving right after it
// is shown.
TEST(MessageSender, OwnDraftReportIsSwallowedOnce)
{
    SendFixture f;
    ASSERT_EQ(f.sender->SendTextMessage(nullptr, QString(), QStringLiteral("1"), QStringLiteral("mine")), S_OK);
    const QByteArray arrival = f.Deliver(QStringLiteral("theirs"));
    const std::vector<SendFixture::Created> created = f.WaitForCreated(2);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_TRUE(created[0].ownDraft);
    EXPECT_EQ(created[1].entry, arrival);
    EXPECT_FALSE(created[1].ownDraft);
}

// When the draft cannot be created, the send stays "in progress" with no draft; the
// next arriving message must still be shown, not taken for the draft and lost.
TEST(MessageSender, FailedCreationDoesNotSwallowTheNextArrival)
{
    SendFixture f;
    f.faults.Fail("Mapi.Folder.CreateMessage", E_FAIL, 1);
    EXPECT_TRUE(Failed(f.sender->SendTextMessage(nullptr, QString(), QStringLiteral("1"), QStringLiteral("x"))));
    const QByteArray arrival = f.Deliver(QStringLiteral("hello"));
    const std::vector<SendFixture::Created> created = f.WaitForCreated(1);
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0].entry, arrival);
    EXPECT_FALSE(created[0].ownDraft);
}

// A message that arrives between the start of the send and the draft's creation is
// reported first. It must be shown as received, and the draft reported after it must
// still be recognised as the program's own (not shown as a received message).
TEST(MessageSender, ArrivalBeforeTheDraftIsShownAndTheDraftStillSwallowed)
{
    SendFixture f;
    QByteArray arrival;
    f.faults.Interject("Mapi.Folder.CreateMessage", [&] { arrival = f.Deliver(QStringLiteral("meanwhile")); });
    ASSERT_EQ(f.sender->SendTextMessage(nullptr, QString(), QStringLiteral("1"), QStringLiteral("mine")), S_OK);
    const std::vector<SendFixture::Created> created = f.WaitForCreated(2);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].entry, arrival);
    EXPECT_FALSE(created[0].ownDraft);
    EXPECT_TRUE(created[1].ownDraft);
    ModelLock guard(f.model.lock);
    EXPECT_EQ(created[1].entry, f.model.sending.ownDraftEntry);
}
