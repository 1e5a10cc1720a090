#pragma once
// What every modem test stands on: a private bus, the ModemManager mock on it, a fresh
// device with the program's side of sending, and plain looks at its Inbox.
#include "modemmanagermock.h"
#include "platform/mapi/storedatabase.h"
#include "platform/messaging/messagingservice.h"
#include "privatesessionbus.h"
#include "recordingsink.h"
#include "sendingdevice.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace zvtest {

/// How long a modem test waits for something to happen: a hang guard, never a proof.
inline constexpr int kWaitMs = 30000;

/// A property map written as a list of name and value.
QVariantMap Props(std::initializer_list<std::pair<const char *, QVariant>> values);

class ModemBench : public ::testing::Test {
protected:
    /// Starts the bus and the mock; skips when dbus-daemon or python3-dbusmock is missing.
    void SetUp() override;

    /// The SMS Inbox's messages, newest first by delivery time.
    std::vector<zv::mapi::StoredMessage> Inbox();
    /// The device's messaging system, sending through the mock's modem (texts counted
    /// in the device's store).
    std::unique_ptr<zv::MessagingService> Service();
    /// The messages.db rows of `table`.
    int Rows(const char *table) { return device.Rows(table); }

    RecordingSink sink;  // outlives the device's session, which may still hold it
    PrivateSessionBus bus;
    ModemManagerMock mock;
    SendingDevice device;
};

}  // namespace zvtest
