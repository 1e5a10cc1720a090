// Stored values a damaged or foreign registry may hold: the three that size and shape
// the lists are range-limited when read, the others load as they are.
#include "platform/registry/registry.h"
#include "settings/settingsstore.h"
#include "tempdevice.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

void StoreDword(Registry &reg, const char *name, uint32_t value)
{
    RegKey key;
    ASSERT_TRUE(Succeeded(reg.CreateKey(Hive::CurrentUser, QString::fromLatin1(kSettingsKeyPath), &key)));
    ASSERT_TRUE(Succeeded(reg.SetDword(key, QString::fromLatin1(name), value)));
}

// A font height of 500 or 0, a format of -1 or a border of 7 would leave rows unusable
// or unpainted: such a value counts as missing and the default stays. Values inside the
// range, also a large-screen height on a small screen, are kept.
TEST(SettingsLimits, OutOfRangeValuesKeepTheDefault)
{
    struct Case {
        const char *name;
        uint32_t stored;
        uint32_t loaded;
        uint32_t Settings::*field;  // null: theme.border
    };
    const Case cases[] = {
        {"FONTHGT", 500, 20, &Settings::fontHeight},   {"FONTHGT", 0, 20, &Settings::fontHeight},
        {"FONTHGT", 15, 20, &Settings::fontHeight},    {"FONTHGT", 29, 20, &Settings::fontHeight},
        {"FONTHGT", 16, 16, &Settings::fontHeight},    {"FONTHGT", 28, 28, &Settings::fontHeight},
        {"FONTHGT", 26, 26, &Settings::fontHeight},    {"ONELINE", 0xFFFFFFFFu, 2, &Settings::oneLine},
        {"ONELINE", 3, 2, &Settings::oneLine},         {"ONELINE", 0, 0, &Settings::oneLine},
        {"BORDER", 7, 2, nullptr},                     {"BORDER", 0, 0, nullptr},
        {"CLRTHEME", 99, 99, &Settings::colorThemeIndex},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.stored));
        zvtest::TempDevice device;
        Registry reg(device.Device().RegistryPath());
        StoreDword(reg, c.name, c.stored);
        Settings settings;
        SettingsStore(reg).LoadSettings(settings);
        EXPECT_EQ(c.field ? settings.*c.field : settings.theme.border, c.loaded);
    }
}

// A selection colour outside the six offered is any colour the user may have had: it is
// loaded as stored.
TEST(SettingsLimits, AnySelectionColourLoads)
{
    zvtest::TempDevice device;
    Registry reg(device.Device().RegistryPath());
    StoreDword(reg, "CLRSEL", 0x123456);
    Settings settings;
    SettingsStore(reg).LoadSettings(settings);
    EXPECT_EQ(settings.theme.selectionColor, 0x123456u);
}

}  // namespace
