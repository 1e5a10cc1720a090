// The record of texts taken from a modem: a text read again is never stored twice, and
// two distinct texts are never taken for one, whatever ModemManager's runs and paths.
#include "platform/mapi/devicestore.h"
#include "platform/modem/modeminbox.h"
#include "platform/modem/modemsms.h"
#include "tempdevice.h"

#include <gtest/gtest.h>

using namespace zv;
using namespace zv::modem;

namespace {

const QString kModem = QStringLiteral("350000000000001");

// A complete incoming text as the bridge hands it over.
ModemSms Text(const QString &run, const QString &path, const QString &timestamp,
              const QString &body = QStringLiteral("OK"))
{
    ModemSms sms;
    sms.state = kSmsStateReceived;
    sms.pduType = kPduTypeDeliver;
    sms.number = QStringLiteral("+15550190");
    sms.text = body;
    sms.timestamp = timestamp;
    sms.run = run;
    sms.path = path;
    return sms;
}

// The inbox of a new device: the device's store is made first, as `init` makes it (the
// inbox opens only a store that is there).
std::unique_ptr<ModemInbox> NewDeviceInbox(const zvtest::TempDevice &device)
{
    std::unique_ptr<mapi::DeviceStore> store;
    std::unique_ptr<ModemInbox> inbox;
    if (mapi::DeviceStore::Create(mapi::MapiEnvironment{device.Device(), nullptr, {}}, &store) != S_OK)
        return inbox;
    store.reset();
    if (ModemInbox::Open(device.Device(), &inbox) != S_OK)
        inbox.reset();
    return inbox;
}

}  // namespace

// The bridge must know a text it stored but could not delete (a crash, a refused
// delete) and only delete it; yet where it cannot tell such a text from a new one alike
// in number, text and timestamp, storing it again (a duplicate) is the price, never a
// loss. Each row: a text stored first, what happened to it, then a second one read.
TEST(ModemInbox, StoresATextAgainUnlessItIsKnownToBeTheSameOne)
{
    const QString ts = QStringLiteral("2026-12-16T15:04:05+01:00");
    const QString runA = QStringLiteral("bus/:1.7");
    const QString runB = QStringLiteral("bus/:1.9");
    const QString p0 = QStringLiteral("/org/freedesktop/ModemManager1/SMS/0");
    const QString p1 = QStringLiteral("/org/freedesktop/ModemManager1/SMS/1");
    using O = ModemInbox::Outcome;
    const struct {
        const char *name;     // what the second reading is
        ModemSms first;       // stored first
        bool firstDeleted;    // the modem deleted the first
        ModemSms second;      // read next
        O outcome;            // what Store does with it
    } cases[] = {
        {"the same object again, no timestamp", Text(runA, p0, {}), false, Text(runA, p0, {}), O::AlreadyStored},
        {"the same object again, timestamp", Text(runA, p0, ts), false, Text(runA, p0, ts), O::AlreadyStored},
        {"another object of the run, no timestamp", Text(runA, p0, {}), false, Text(runA, p1, {}), O::Stored},
        {"another object of the run, same second", Text(runA, p0, ts), false, Text(runA, p1, ts), O::Stored},
        {"another run, timestamp, not deleted", Text(runA, p0, ts), false, Text(runB, p0, ts), O::AlreadyStored},
        {"another run, timestamp, deleted", Text(runA, p0, ts), true, Text(runB, p0, ts), O::Stored},
        {"another run, no timestamp", Text(runA, p0, {}), false, Text(runB, p0, {}), O::Stored},
        {"another run, another text", Text(runA, p0, ts), false, Text(runB, p0, ts, QStringLiteral("KO")), O::Stored},
        {"object unknown", Text(runA, p0, ts), false, Text({}, {}, ts), O::Stored},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        zvtest::TempDevice device;
        std::unique_ptr<ModemInbox> inbox = NewDeviceInbox(device);
        ASSERT_TRUE(inbox);
        ASSERT_EQ(inbox->Store(kModem, c.first), O::Stored);
        if (c.firstDeleted) {
            ASSERT_TRUE(inbox->MarkDeleted(kModem, c.first));
        }
        EXPECT_EQ(inbox->Store(kModem, c.second), c.outcome);
        EXPECT_EQ(inbox->ReceivedCount(), c.outcome == O::Stored ? 2 : 1);
    }
}

// ModemManager restarted between storing and deleting: the text read again under its
// new path is known (its record now names that path), and a second text of the same
// second then found in the new run is a text of its own.
TEST(ModemInbox, ARecordIsTakenOverByOneTextOfTheNextRunOnly)
{
    const QString ts = QStringLiteral("261216150405+01");
    zvtest::TempDevice device;
    std::unique_ptr<ModemInbox> inbox = NewDeviceInbox(device);
    ASSERT_TRUE(inbox);
    ASSERT_EQ(inbox->Store(kModem, Text(QStringLiteral("bus/:1.7"), QStringLiteral("/SMS/4"), ts)),
              ModemInbox::Outcome::Stored);
    const ModemSms again = Text(QStringLiteral("bus/:1.9"), QStringLiteral("/SMS/0"), ts);
    const ModemSms other = Text(QStringLiteral("bus/:1.9"), QStringLiteral("/SMS/1"), ts);
    EXPECT_EQ(inbox->Store(kModem, again), ModemInbox::Outcome::AlreadyStored);
    EXPECT_EQ(inbox->Store(kModem, again), ModemInbox::Outcome::AlreadyStored);
    EXPECT_EQ(inbox->Store(kModem, other), ModemInbox::Outcome::Stored);
    EXPECT_EQ(inbox->Store(kModem, other), ModemInbox::Outcome::AlreadyStored);
    EXPECT_EQ(inbox->ReceivedCount(), 2);
}
