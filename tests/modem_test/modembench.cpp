#include "modembench.h"

#include "notificationservicemock.h"
#include "platform/mapi/devicestore.h"

using namespace zv;
using namespace zv::mapi;

namespace zvtest {

void ModemBench::SetUp()
{
    if (PrivateSessionBus::DaemonProgram().isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed (scripts/install-deps.sh installs it)";
    if (NotificationServiceMock::Python().isEmpty())
        GTEST_SKIP() << "python3-dbusmock is not installed (scripts/install-deps.sh installs it)";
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
    if (DeviceStore::Create(env, &store) != S_OK || store->List(&folders) != S_OK)
        return messages;
    for (const ListedFolder &f : folders) {
        if (f.storeName == QLatin1String("SMS") && f.role == ROLE_INBOX) {
            for (const ListedMessage &m : f.messages)
                messages.push_back(m.message);
        }
    }
    return messages;
}

}  // namespace zvtest
