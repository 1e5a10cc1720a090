/*
 * Runs `zvdevice set-option` as its own process for each case, then loads the settings from the
 * device's registry through the program's SettingsStore to check that the accepted values arrived
 * and the refused ones changed nothing.
 */
#include "platform/registry/registry.h"
#include "settings/settings.h"
#include "settings/settingsstore.h"
#include "tempdevice.h"
#include "zvdevicerun.h"

#include <gtest/gtest.h>

// Options written from outside must be the ones the program loads, and a mistyped
// name or value must be refused rather than stored.
TEST(SetOption, WritesWhatTheProgramLoads)
{
    zvtest::TempDevice device;
    // An exit code of 0 means the option was stored; 2 means a mistyped name, a bad value or a
    // missing value was refused.
    struct Case { QStringList args; int exitCode; };
    const Case cases[] = {
        {{"set-option", "ONELINE", "0"}, 0},
        {{"set-option", "CLRSEL", "0xB8CCFF"}, 0},
        {{"set-option", "SIGNATURE", "-- Ann"}, 0},
        {{"set-option", "NOTIFY", "0"}, 0},
        {{"set-option", "ONELNE", "1"}, 2},
        {{"set-option", "FONTHGT", "big"}, 2},
        {{"set-option", "ONELINE"}, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        EXPECT_EQ(zvtest::RunZvdevice(device, c.args).exitCode, c.exitCode);
    }
    zv::Registry registry(device.Device().RegistryPath());
    zv::SettingsStore store(registry);
    zv::Settings settings;
    store.LoadSettings(settings);
    // `ONELNE 1` was refused, so the 0 from the first case must remain.
    EXPECT_EQ(settings.oneLine, 0u);
    EXPECT_EQ(settings.theme.selectionColor, 0xB8CCFFu);
    EXPECT_EQ(settings.signature, QStringLiteral("-- Ann"));
    // `FONTHGT big` was refused, so the loaded height must still be 20.
    EXPECT_EQ(settings.fontHeight, 20u);
    EXPECT_EQ(settings.notify, 0u);
}
