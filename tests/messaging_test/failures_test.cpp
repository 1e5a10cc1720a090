// Failures: a text the network refuses stays in the Outbox, marked failed with the
// reason, is tried again at the next synchronisation and can be deleted; every step
// that can fail leaves the message in one folder, ready for the next pass.
#include "platform/mapi/mapifolder.h"
#include "platform/mapi/storedatabase.h"
#include "platform/messaging/messagingservice.h"
#include "platform/messaging/transportsetting.h"
#include "platform/registry/programkeys.h"
#include "platform/registry/registry.h"
#include "recordingtransport.h"
#include "sendingdevice.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::mapi;
using zvtest::RecordingTransport;
using zvtest::SendingDevice;

namespace {

std::unique_ptr<MessagingService> OpenMessaging(SendingDevice &d, FaultPlan *faults = nullptr)
{
    std::unique_ptr<MessagingService> service;
    EXPECT_EQ(MessagingService::Open(d.Device(), faults, &service), S_OK);
    return service;
}

void SetTransport(SendingDevice &d, const char *name)
{
    Registry registry(d.Device().RegistryPath());
    ASSERT_EQ(TransportSetting::Write(registry, QString::fromLatin1(name)), S_OK);
}

OutboxEntry OnlyOutboxEntry(MessagingService &service)
{
    std::vector<OutboxEntry> entries;
    EXPECT_EQ(service.ListOutbox(&entries), S_OK);
    EXPECT_EQ(entries.size(), 1u);
    return entries.empty() ? OutboxEntry() : entries.front();
}

MapiPtr<MapiFolder> OpenFolder(SendingDevice &d, int32_t role)
{
    MapiPtr<MapiUnknown> object;
    d.Store()->OpenEntry(d.FolderEntry(role), nullptr, 0, nullptr, object.Receive());
    void *raw = nullptr;
    object->QueryInterface(IID_IMAPIFolder, &raw);
    return MapiPtr<MapiFolder>(static_cast<MapiFolder *>(raw));
}

}  // namespace

// A refused text must not vanish or pretend to be sent: the user sees it waiting with
// the network's reason, and the next synchronisation tries again.
TEST(Failures, RefusedStaysFailedAndIsTriedAgain)
{
    SendingDevice d;
    SetTransport(d, "refuse");
    std::unique_ptr<MessagingService> service = OpenMessaging(d);
    const QByteArray id = d.Submit({QStringLiteral("+15550123")}, QStringLiteral("are you there?"));
    PassSummary summary;
    ASSERT_EQ(service->ProcessPending(&summary), S_OK);
    EXPECT_EQ(summary.failed, 1);
    EXPECT_EQ(d.RoleOf(id), ROLE_OUTBOX);
    OutboxEntry e = OnlyOutboxEntry(*service);
    EXPECT_EQ(e.entry, id);
    EXPECT_TRUE(e.failed);
    EXPECT_EQ(e.attempts, 1);
    EXPECT_EQ(e.reason, QStringLiteral("refused by the test network"));
    EXPECT_EQ(d.Column(id, "flags").toInt() & MSGFLAG_UNSENT, MSGFLAG_UNSENT);

    ASSERT_EQ(service->ProcessPending(), S_OK);
    EXPECT_EQ(OnlyOutboxEntry(*service).attempts, 2);

    SetTransport(d, "instant");
    ASSERT_EQ(service->ProcessPending(&summary), S_OK);
    EXPECT_EQ(summary.sent, 1);
    EXPECT_EQ(d.RoleOf(id), ROLE_SENT_ITEMS);
    EXPECT_EQ(d.Rows("outbox_state"), 0);
}

// Deleting a failed message must take its failure record and its per-recipient
// records with it, or they would outlive it (and a reused row id would inherit them).
TEST(Failures, DeletingAFailedMessageLeavesNoRecord)
{
    SendingDevice d;
    std::unique_ptr<MessagingService> service = OpenMessaging(d);
    auto log = std::make_shared<RecordingTransport::Log>();
    log->refused << QStringLiteral("+2");
    service->UseTransport(std::make_unique<RecordingTransport>(log));
    const QByteArray id = d.Submit({QStringLiteral("+1"), QStringLiteral("+2")}, QStringLiteral("half sent"));
    ASSERT_EQ(service->ProcessPending(), S_OK);
    ASSERT_EQ(d.RoleOf(id), ROLE_OUTBOX);
    ASSERT_EQ(d.Rows("outbox_state"), 1);
    ASSERT_EQ(d.Rows("transmissions"), 1);  // +1 had it

    MapiPtr<MapiFolder> outbox = OpenFolder(d, ROLE_OUTBOX);
    ASSERT_EQ(outbox->DeleteMessages({id}, 0, nullptr, 0), S_OK);
    EXPECT_EQ(d.RoleOf(id), 0);
    EXPECT_EQ(d.Rows("outbox_state"), 0);
    EXPECT_EQ(d.Rows("transmissions"), 0);
    ASSERT_EQ(service->ProcessPending(), S_OK);  // nothing left to try
    EXPECT_EQ(log->Calls().size(), 2u);
}

// The device setting picks the network; a name nobody knows, or a value that cannot be
// read, must fail the text with a reason instead of sending it on a guess.
TEST(Failures, TransportSettingDecides)
{
    const struct {
        const char *name;      // what the case tries
        std::function<void(Registry &, const RegKey &)> set;  // the setting
        int32_t role;          // where the message ends
        const char *reason;    // a part of the stored reason; null when sent
    } cases[] = {
        {"missing value: instant", [](Registry &, const RegKey &) {}, ROLE_SENT_ITEMS, nullptr},
        {"instant", [](Registry &r, const RegKey &k) { r.SetString(k, kMessagingTransportValue, "instant"); },
         ROLE_SENT_ITEMS, nullptr},
        {"refuse", [](Registry &r, const RegKey &k) { r.SetString(k, kMessagingTransportValue, "refuse"); },
         ROLE_OUTBOX, "refused by the test network"},
        {"unknown name", [](Registry &r, const RegKey &k) { r.SetString(k, kMessagingTransportValue, "carrier-pigeon"); },
         ROLE_OUTBOX, "unknown transport \"carrier-pigeon\""},
        {"another case is another name",
         [](Registry &r, const RegKey &k) { r.SetString(k, kMessagingTransportValue, "Instant"); }, ROLE_OUTBOX,
         "unknown transport \"Instant\""},
        {"not text", [](Registry &r, const RegKey &k) { r.SetDword(k, kMessagingTransportValue, 1); }, ROLE_OUTBOX,
         "cannot read the device's transport setting"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SendingDevice d;
        {
            Registry registry(d.Device().RegistryPath());
            RegKey key;
            ASSERT_EQ(registry.CreateKey(Hive::LocalMachine, kMessagingKeyPath, &key), S_OK);
            c.set(registry, key);
        }
        std::unique_ptr<MessagingService> service = OpenMessaging(d);
        const QByteArray id = d.Submit({QStringLiteral("+15550123")}, QStringLiteral("which network?"));
        ASSERT_EQ(service->ProcessPending(), S_OK);
        EXPECT_EQ(d.RoleOf(id), c.role);
        if (c.reason) {
            const OutboxEntry e = OnlyOutboxEntry(*service);
            EXPECT_TRUE(e.failed);
            EXPECT_TRUE(e.reason.contains(QString::fromUtf8(c.reason))) << qPrintable(e.reason);
        }
    }
}

// Every step of a pass can fail; each failure leaves the message in one folder in a
// state the next pass finishes from, without sending a text twice.
TEST(Failures, EveryFailingStepIsFinishedByTheNextPass)
{
    const struct {
        const char *point;     // the step made to fail once
        bool refuse;           // the network refuses during the failing pass
        int32_t role;          // where the message is after the failing pass
        bool failed;           // marked failed there
        int callsAfterFailure; // transmissions during the failing pass
        const char *reason;    // a part of the stored reason; null for none
    } cases[] = {
        {"Messaging.MoveToOutbox", false, ROLE_DRAFTS, false, 0, nullptr},
        {"Messaging.Transmit", false, ROLE_OUTBOX, true, 0, "the transmission failed (0x80004005)"},
        {"Messaging.MoveToSent", false, ROLE_OUTBOX, false, 1, nullptr},
        {"Messaging.RecordFailure", true, ROLE_OUTBOX, false, 1, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.point);
        SendingDevice d;
        FaultPlan faults{kMessagingFaultPoints};
        std::unique_ptr<MessagingService> service = OpenMessaging(d, &faults);
        auto log = std::make_shared<RecordingTransport::Log>();
        if (c.refuse)
            log->refused << QStringLiteral("+15550123");
        service->UseTransport(std::make_unique<RecordingTransport>(log));
        const QByteArray id = d.Submit({QStringLiteral("+15550123")}, QStringLiteral("step by step"));
        faults.Fail(c.point, E_FAIL, 1);
        ASSERT_EQ(service->ProcessPending(), S_OK);
        EXPECT_EQ(d.RoleOf(id), c.role);
        EXPECT_EQ(log->Calls().size(), size_t(c.callsAfterFailure));
        std::vector<OutboxEntry> outbox;
        ASSERT_EQ(service->ListOutbox(&outbox), S_OK);
        ASSERT_EQ(outbox.size(), c.role == ROLE_OUTBOX ? 1u : 0u);
        if (!outbox.empty()) {
            EXPECT_EQ(outbox[0].failed, c.failed);
            EXPECT_EQ(outbox[0].attempts, c.failed ? 1 : 0);
            EXPECT_EQ(outbox[0].reason.isNull(), c.reason == nullptr) << qPrintable(outbox[0].reason);
            if (c.reason) {
                EXPECT_TRUE(outbox[0].reason.contains(QString::fromLatin1(c.reason))) << qPrintable(outbox[0].reason);
            }
        }

        log->refused.clear();
        ASSERT_EQ(service->ProcessPending(), S_OK);
        EXPECT_EQ(d.RoleOf(id), ROLE_SENT_ITEMS);
        // A text the network took is never sent again; a refused one is.
        EXPECT_EQ(log->Calls().size(), size_t(c.refuse ? 2 : 1));
        EXPECT_EQ(d.Rows("outbox_state"), 0);
        EXPECT_EQ(d.Rows("transmissions"), 0);
    }
}

// A message without a recipient, or a recipient without a number, cannot be sent:
// it must say so rather than go to Sent Items as if it had been.
TEST(Failures, NothingToSendToIsAFailure)
{
    const struct {
        const char *name;
        QStringList numbers;
        const char *reason;
    } cases[] = {
        {"no recipient", {}, "the message has no recipient"},
        {"blank number", {QStringLiteral("  ")}, "the recipient has no number"},
        {"one of two blank", {QStringLiteral("+1"), QStringLiteral("")}, ": the recipient has no number"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SendingDevice d;
        std::unique_ptr<MessagingService> service = OpenMessaging(d);
        const QByteArray id = d.Submit(c.numbers, QStringLiteral("to nobody"));
        ASSERT_FALSE(id.isEmpty());
        ASSERT_EQ(service->ProcessPending(), S_OK);
        EXPECT_EQ(d.RoleOf(id), ROLE_OUTBOX);
        const OutboxEntry e = OnlyOutboxEntry(*service);
        EXPECT_TRUE(e.failed);
        EXPECT_TRUE(e.reason.endsWith(QString::fromLatin1(c.reason))) << qPrintable(e.reason);
    }
}
