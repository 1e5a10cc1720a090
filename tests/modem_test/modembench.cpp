/*
 * Provides the modem test fixture's helpers. SetUp skips the test when dbus-daemon or
 * python3-dbusmock is absent, then requires a working private bus before starting the ModemManager
 * mock on it. Service gives the device's messaging service a modem transport on that same bus, so
 * its sends reach the mock. Inbox reads the device store anew on each call, so polling it sees
 * texts the bridge stored since the last look.
 */
#include "modembench.h"

#include "dbusmockservice.h"
#include "platform/mapi/devicestore.h"
#include "platform/modem/modemtransport.h"

using namespace zv;
using namespace zv::mapi;

namespace zvtest {

QVariantMap Props(std::initializer_list<std::pair<const char *, QVariant>> values)
{
    QVariantMap map;
    for (const auto &[key, value] : values)
        map.insert(QLatin1String(key), value);
    return map;
}

std::unique_ptr<MessagingService> ModemBench::Service()
{
    std::unique_ptr<MessagingService> service;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void; on failure `service` may stay null, hence the check below.
    EXPECT_EQ(MessagingService::Open(device.Device(), nullptr, &service), S_OK);
    if (service)
        service->UseTransport(std::make_unique<modem::ModemTransport>(bus.Address(), QString(), device.Device()));
    return service;
}

void ModemBench::SetUp()
{
    if (PrivateSessionBus::DaemonProgram().isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed (scripts/install-deps.sh installs it)";
    if (DbusMockService::Python().isEmpty())
        GTEST_SKIP() << "python3-dbusmock is not installed (scripts/install-deps.sh installs it)";
    // The bus must report no problem before the mock is started on its address.
    ASSERT_EQ(bus.Problem(), QString());
    ASSERT_TRUE(mock.Start(bus.Address(), bus.Connection())) << mock.Problem().toStdString();
}

std::vector<StoredMessage> ModemBench::Inbox()
{
    MapiEnvironment env;
    env.device = device.Device();
    std::unique_ptr<DeviceStore> store;
    std::vector<StoredMessage> messages;
    std::vector<ListedFolder> folders;
    // A store that cannot be made or listed yields an empty list, the same as an empty Inbox, so
    // WaitFor callers simply keep polling.
    if (DeviceStore::Create(env, &store) != S_OK || store->List(&folders) != S_OK)
        return messages;
    for (const ListedFolder &f : folders) {
        // Only the Inbox of the store named SMS counts; other stores' Inbox folders are skipped.
        if (f.storeName == QLatin1String("SMS") && f.role == ROLE_INBOX) {
            for (const ListedMessage &m : f.messages)
                messages.push_back(m.message);
        }
    }
    return messages;
}

}  // namespace zvtest
