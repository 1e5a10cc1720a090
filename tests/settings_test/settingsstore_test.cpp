#include "settings/settingsstore.h"

#include "platform/registry/registry.h"
#include "settings/colorthemes.h"
#include "tempdevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <utility>

namespace {

using zv::Hive;
using zv::Registry;
using zv::Settings;
using zv::SettingsStore;

// A device with no settings key starts on the defaults, and its colours are those of
// the theme CLRTHEME reads as (6, "Black"): the first start must look like every later
// one, which saves and reloads that 6.
TEST(SettingsStore, NoKeyKeepsDefaults)
{
    zvtest::TempDevice device;
    Registry reg(device.Device().RegistryPath());
    Settings settings;
    settings.fontHeight = 26;  // the large-screen default set before loading
    SettingsStore(reg).LoadSettings(settings);
    EXPECT_EQ(settings.colorThemeIndex, 6u);
    Settings reloaded;
    ASSERT_TRUE(SettingsStore(reg).SaveSettings(settings));
    SettingsStore(reg).LoadSettings(reloaded);
    for (const auto &[name, first, later] :
         {std::tuple{"text", settings.theme.textColor, reloaded.theme.textColor},
          std::tuple{"alt text", settings.theme.altTextColor, reloaded.theme.altTextColor},
          std::tuple{"back", settings.theme.backColor, reloaded.theme.backColor},
          std::tuple{"alt back", settings.theme.altBackColor, reloaded.theme.altBackColor}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(first, later);
    }
    EXPECT_EQ(settings.theme.textColor, 0xFFFFFFu);
    EXPECT_EQ(settings.theme.backColor, 0x404040u);
    EXPECT_EQ(settings.initRun, 1u);
    EXPECT_EQ(settings.fontHeight, 26u);
    EXPECT_EQ(settings.oneLine, 2u);
    EXPECT_EQ(settings.notify, 1u);
    EXPECT_FALSE(settings.shortcutPointsHere);
    EXPECT_TRUE(settings.sentNoticeOn);
}

// Settings survive a restart: save, then load into a fresh record in a new registry
// connection, and every value comes back, the theme colours following CLRTHEME.
TEST(SettingsStore, SaveThenLoadRoundTrips)
{
    zvtest::TempDevice device;
    Settings saved;
    saved.theme.selectionColor = 0xFF82A0;
    saved.theme.border = 1;
    saved.theme.selStyle = 3;
    saved.initRun = 0;
    saved.colorThemeIndex = 3;
    saved.signature = QString::fromUtf8("— Zoë");
    saved.useSignature = 1;
    saved.autoCaps = 0;
    saved.confirmDelete = 0;
    saved.emoticons = 0;
    saved.wordWrap = 1;
    saved.sortNew = 0;
    saved.noDate = 1;
    saved.oneLine = 0;
    saved.fontHeight = 18;
    saved.notify = 0;
    {
        Registry reg(device.Device().RegistryPath());
        EXPECT_TRUE(SettingsStore(reg).SaveSettings(saved));
        EXPECT_TRUE(SettingsStore(reg).MarkSettingsDirty());
    }
    Registry reg(device.Device().RegistryPath());
    Settings loaded;
    SettingsStore(reg).LoadSettings(loaded);
    EXPECT_EQ(loaded.theme.selectionColor, 0xFF82A0u);
    EXPECT_EQ(loaded.theme.border, 1u);
    EXPECT_EQ(loaded.theme.selStyle, 3u);
    EXPECT_EQ(loaded.theme.backColor, 0xFFC0FFu);  // Pink
    EXPECT_EQ(loaded.initRun, 0u);
    EXPECT_EQ(loaded.colorThemeIndex, 3u);
    EXPECT_EQ(loaded.signature, saved.signature);
    EXPECT_EQ(loaded.useSignature, 1u);
    EXPECT_EQ(loaded.autoCaps, 0u);
    EXPECT_EQ(loaded.confirmDelete, 0u);
    EXPECT_EQ(loaded.emoticons, 0u);
    EXPECT_EQ(loaded.wordWrap, 1u);
    EXPECT_EQ(loaded.sortNew, 0u);
    EXPECT_EQ(loaded.noDate, 1u);
    EXPECT_EQ(loaded.oneLine, 0u);
    EXPECT_EQ(loaded.fontHeight, 18u);
    EXPECT_EQ(loaded.notify, 0u);
    zv::RegKey key;
    ASSERT_EQ(reg.OpenKey(Hive::CurrentUser, zv::kSettingsKeyPath, &key), zv::S_OK);
    uint32_t dirty = 0;
    EXPECT_EQ(reg.QueryDword(key, "DIRTY", &dirty), zv::S_OK);
    EXPECT_EQ(dirty, 1u);
}

// Values of the wrong type or size, or a too long SIGNATURE, keep their defaults and do
// not disturb the values around them; CLRTHEME 9 leaves the colours alone. A key saved
// before NOTIFY existed leaves notifications on.
TEST(SettingsStore, BadValuesKeepDefaults)
{
    zvtest::TempDevice device;
    Registry reg(device.Device().RegistryPath());
    zv::RegKey key;
    ASSERT_EQ(reg.CreateKey(Hive::CurrentUser, zv::kSettingsKeyPath, &key), zv::S_OK);
    reg.SetString(key, "FONTHGT", "26");                          // wrong type
    reg.SetRaw(key, "ONELINE", zv::REG_DWORD, QByteArray(2, 0));  // too short
    reg.SetRaw(key, "CONDEL", zv::REG_DWORD, QByteArray(8, 0));   // too long
    reg.SetDword(key, "SIGNATURE", 5);                            // wrong type
    reg.SetDword(key, "CLRTHEME", 9);
    reg.SetDword(key, "USESIG", 1);
    reg.SetDword(key, "NODATE", 1);
    Settings settings;
    SettingsStore(reg).LoadSettings(settings);
    EXPECT_EQ(settings.fontHeight, 20u);
    EXPECT_EQ(settings.oneLine, 2u);
    EXPECT_EQ(settings.confirmDelete, 1u);
    EXPECT_TRUE(settings.signature.isEmpty());
    EXPECT_EQ(settings.colorThemeIndex, 9u);
    EXPECT_EQ(settings.theme.textColor, 0x400000u);  // unchanged start colours
    EXPECT_EQ(settings.useSignature, 1u);
    EXPECT_EQ(settings.noDate, 1u);
    EXPECT_EQ(settings.notify, 1u);

    reg.SetString(key, "SIGNATURE", QString(260, 'x'));  // 522 bytes: does not fit 520
    settings.signature = "keep";
    SettingsStore(reg).LoadSettings(settings);
    EXPECT_EQ(settings.signature, "keep");
    reg.SetString(key, "SIGNATURE", QString(259, 'x'));
    SettingsStore(reg).LoadSettings(settings);
    EXPECT_EQ(settings.signature.size(), 259);
}

// A SIGNATURE over 259 characters is cut on saving so that it can be read back; a
// surrogate pair at the cut is not split.
TEST(SettingsStore, LongSignatureIsCut)
{
    zvtest::TempDevice device;
    Registry reg(device.Device().RegistryPath());
    const struct {
        const char *name;
        QString signature;
        QString expected;
    } cases[] = {
        {"fits", QString(259, 'a'), QString(259, 'a')},
        {"one over", QString(260, 'b'), QString(259, 'b')},
        {"pair at the cut", QString(258, 'c') + QString::fromUtf8("😀"), QString(258, 'c')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.signature = c.signature;
        EXPECT_TRUE(SettingsStore(reg).SaveSettings(settings));
        Settings loaded;
        SettingsStore(reg).LoadSettings(loaded);
        EXPECT_EQ(loaded.signature, c.expected);
    }
}

// A SIGNATURE the program could not read whole (too long for its buffer, or of another
// type) is the user's: saving the settings, as every start does, must not replace it
// with the empty default; a signature the user sets replaces it as usual.
TEST(SettingsStore, UnreadSignatureIsLeftAsStored)
{
    const auto readRaw = [](Registry &reg) {
        zv::RegKey key;
        uint32_t type = 0;
        QByteArray data;
        reg.OpenKey(Hive::CurrentUser, zv::kSettingsKeyPath, &key);
        reg.QueryRaw(key, "SIGNATURE", &type, &data);
        return std::pair{type, data};
    };
    const struct {
        const char *name;
        std::function<void(Registry &, const zv::RegKey &)> store;
    } cases[] = {
        {"260 characters", [](Registry &r, const zv::RegKey &k) { r.SetString(k, "SIGNATURE", QString(260, 'x')); }},
        {"5,000 characters", [](Registry &r, const zv::RegKey &k) { r.SetString(k, "SIGNATURE", QString(5000, 'y')); }},
        {"a number", [](Registry &r, const zv::RegKey &k) { r.SetDword(k, "SIGNATURE", 7); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        zvtest::TempDevice device;
        Registry reg(device.Device().RegistryPath());
        zv::RegKey key;
        ASSERT_EQ(reg.CreateKey(Hive::CurrentUser, zv::kSettingsKeyPath, &key), zv::S_OK);
        c.store(reg, key);
        const auto stored = readRaw(reg);
        SettingsStore store(reg);
        Settings settings;
        store.LoadSettings(settings);
        EXPECT_TRUE(settings.signature.isEmpty());
        settings.fontHeight = 18;  // another option changed
        EXPECT_TRUE(store.SaveSettings(settings));
        EXPECT_TRUE(store.SaveSettings(settings));
        EXPECT_EQ(readRaw(reg), stored);
        Settings reloaded;
        SettingsStore(reg).LoadSettings(reloaded);
        EXPECT_EQ(reloaded.fontHeight, 18u);

        settings.signature = QStringLiteral("-- Ann");
        EXPECT_TRUE(store.SaveSettings(settings));
        SettingsStore(reg).LoadSettings(reloaded);
        EXPECT_EQ(reloaded.signature, "-- Ann");
        // Set once, the signature is the program's own again, emptied as the user says.
        settings.signature.clear();
        EXPECT_TRUE(store.SaveSettings(settings));
        SettingsStore(reg).LoadSettings(reloaded);
        EXPECT_EQ(reloaded.signature, "");
        EXPECT_EQ(readRaw(reg).first, zv::REG_SZ);
    }
}

// A failed write ends its own step only: the theme values still get written when the
// second step fails, and the second step still runs when the first fails.
TEST(SettingsStore, FailedWriteStopsOnlyItsStep)
{
    zvtest::TempDevice device;
    zv::FaultPlan faults{zv::kRegistryFaultPoints};
    Registry reg(device.Device().RegistryPath(), &faults);
    Settings settings;
    settings.theme.border = 0;
    settings.fontHeight = 16;
    settings.useSignature = 1;

    faults.FailAfter("Registry.Set", 4);  // BORDER, SELSTYLE, CLRSEL, INITRUN pass; CLRTHEME fails
    EXPECT_FALSE(SettingsStore(reg).SaveSettings(settings));
    faults.Clear();
    Settings loaded;
    SettingsStore(reg).LoadSettings(loaded);
    EXPECT_EQ(loaded.theme.border, 0u);
    EXPECT_EQ(loaded.useSignature, 0u);  // after the failure: not written
    EXPECT_EQ(loaded.fontHeight, 20u);

    faults.Fail("Registry.Set", zv::E_FAIL, 1);  // BORDER fails: step 1 stops, step 2 runs
    settings.theme.border = 1;
    EXPECT_FALSE(SettingsStore(reg).SaveSettings(settings));
    SettingsStore(reg).LoadSettings(loaded);
    EXPECT_EQ(loaded.theme.border, 0u);
    EXPECT_EQ(loaded.fontHeight, 16u);
    EXPECT_EQ(loaded.useSignature, 1u);

    faults.Fail("Registry.CreateKey");
    EXPECT_FALSE(SettingsStore(reg).MarkSettingsDirty());
}

// OPENMSG carries a second launch's recipient; a text too long for the reader's buffer
// is refused rather than cut, since a cut address could name somebody else.
TEST(SettingsStore, OpenMessageHandOver)
{
    zvtest::TempDevice device;
    Registry reg(device.Device().RegistryPath());
    SettingsStore store(reg);
    EXPECT_TRUE(store.ReadOpenMessage().isEmpty());
    EXPECT_TRUE(store.WriteOpenMessage(" \"Ann\" <+15551234>"));
    EXPECT_EQ(store.ReadOpenMessage(), " \"Ann\" <+15551234>");
    EXPECT_TRUE(store.WriteOpenMessage(QString(259, '1')));
    EXPECT_EQ(store.ReadOpenMessage().size(), 259);
    EXPECT_FALSE(store.WriteOpenMessage(QString(260, '2')));
    EXPECT_EQ(store.ReadOpenMessage(), QString(259, '1'));
}

}  // namespace
