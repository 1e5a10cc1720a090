#include "platform/instance/handoverclient.h"
#include "platform/instance/handoverserver.h"
#include "platform/instance/instancemarker.h"

#include "tempdevice.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using zv::MarkerState;

// The first creator owns the marker, a second learns "already exists", and the marker is
// free again once its owner closes it; other devices never see each other's marker.
TEST(InstanceMarker, FirstOwnsSecondSeesExisting)
{
    zvtest::TempDevice device;
    zvtest::TempDevice other;
    zv::InstanceMarker first, second, elsewhere;
    EXPECT_EQ(first.Create(device.Device(), "ZorvexClass"), MarkerState::Created);
    EXPECT_EQ(second.Create(device.Device(), "ZorvexClass"), MarkerState::AlreadyExists);
    EXPECT_EQ(elsewhere.Create(other.Device(), "ZorvexClass"), MarkerState::Created);
    first.Close();
    second.Close();
    zv::InstanceMarker third;
    EXPECT_EQ(third.Create(device.Device(), "ZorvexClass"), MarkerState::Created);

    zv::FaultPlan faults{zv::kInstanceFaultPoints};
    faults.Fail("Instance.CreateMarker");
    zv::InstanceMarker failing;
    EXPECT_EQ(failing.Create(other.Device(), "X", &faults), MarkerState::Failed);
}

// A second launch's message is handled before its send returns (synchronous hand-over),
// and with nobody listening both attempts fail quickly.
TEST(HandOver, SendWaitsForHandler)
{
    zvtest::TempDevice device;
    zv::HandOverClient lonely;
    EXPECT_FALSE(lonely.Find(device.Device(), "ZorvexClass", {0, 250}));
    EXPECT_FALSE(lonely.Send(1044));

    zv::HandOverServer server;
    std::atomic<int> handled{0};
    ASSERT_TRUE(server.Listen(device.Device(), "ZorvexClass", [&](int message) {
        handled = message;
        return message + 1;
    }));
    zv::HandOverServer rival;
    EXPECT_FALSE(rival.Listen(device.Device(), "ZorvexClass", {}));

    std::atomic<bool> done{false};
    bool found = false, sent = false;
    int answer = 0, seenWhenAnswered = 0;
    std::thread client([&] {
        zv::HandOverClient c;
        found = c.Find(device.Device(), "ZorvexClass", {0, 250});
        sent = found && c.Send(1034, &answer, 5000);
        seenWhenAnswered = handled;
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    client.join();
    EXPECT_TRUE(found);
    EXPECT_TRUE(sent);
    EXPECT_EQ(answer, 1035);
    EXPECT_EQ(seenWhenAnswered, 1034);
}

}  // namespace
