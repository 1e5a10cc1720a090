#include "platform/registry/registry.h"
#include "platform/registry/settingchange.h"
#include "platform/registry/settingchangewatcher.h"

#include "tempdevice.h"
#include "waitfor.h"

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A broadcast made through another connection to the device's registry (as another
// process makes it) reaches a watcher with its parameter and sender; a watcher made
// afterwards does not report the old one.
TEST(SettingChange, BroadcastReachesAWatcher)
{
    zvtest::TempDevice device;
    zv::Registry watched(device.Device().RegistryPath());
    zv::Registry other(device.Device().RegistryPath());
    EXPECT_EQ(zv::LastSettingChange(watched).count, 0u);

    zv::SettingChangeWatcher watcher(device.Device(), watched);
    QList<zv::SettingChangeNotice> seen;
    QObject::connect(&watcher, &zv::SettingChangeWatcher::settingChanged,
                     [&](const zv::SettingChangeNotice &n) { seen.append(n); });
    ASSERT_EQ(zv::BroadcastSettingChange(other, zv::SPI_SETSHORTCUTS), zv::S_OK);
    ASSERT_TRUE(zvtest::WaitFor([&] { return !seen.isEmpty(); }));
    EXPECT_EQ(seen.last().count, 1u);
    EXPECT_EQ(seen.last().parameter, zv::SPI_SETSHORTCUTS);
    EXPECT_EQ(seen.last().sender, uint32_t(getpid()));

    ASSERT_EQ(zv::BroadcastSettingChange(other, 7), zv::S_OK);
    ASSERT_TRUE(zvtest::WaitFor([&] { return seen.last().count == 2u; }));
    EXPECT_EQ(seen.last().parameter, 7u);

    zv::SettingChangeWatcher late(device.Device(), watched);
    int lateSeen = 0;
    QObject::connect(&late, &zv::SettingChangeWatcher::settingChanged, [&] { ++lateSeen; });
    late.Check();
    EXPECT_EQ(lateSeen, 0);
}

// A registry that cannot be written makes no broadcast and says so.
TEST(SettingChange, FailedBroadcastIsReported)
{
    zvtest::TempDevice device;
    zv::Registry registry(device.Device().RegistryPath());
    registry.Faults().Fail("Registry.Set");
    EXPECT_NE(zv::BroadcastSettingChange(registry, zv::SPI_SETSHORTCUTS), zv::S_OK);
    registry.Faults().Clear();
    EXPECT_EQ(zv::LastSettingChange(registry).count, 0u);
}

}  // namespace
