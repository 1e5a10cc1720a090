/*
 * Tests the setup library's install and removal entry points by loading the built shared object
 * with dlopen and calling its four exported hooks through function pointers. Each test gets a
 * temporary device named in ZORVANE_DEVICE, a program file with its install manifest, and settings
 * and shortcut values planted in the device registry. The tests call the hooks in the order an
 * installer does and then check the folder, the program key, the shortcut values and the
 * setting-change count. TearDown puts ZORVANE_DEVICE back as it was, so later tests see the value
 * they started with.
 */
#include "setup/setuphooks.h"

#include "platform/package/installmanifest.h"
#include "platform/registry/programkeys.h"
#include "platform/registry/registry.h"
#include "platform/registry/settingchange.h"
#include "tempdevice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

using zv::Hive;

// The built library, loaded by its entry points' names; the device it works on is
// $ZORVANE_DEVICE, set to the test's device for the test's length.
class SetupHooks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // RTLD_NOW resolves every symbol at load time, so a library with a missing dependency
        // fails here, not partway through a hook.
        m_handle = dlopen(SETUPZV_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(m_handle, nullptr) << dlerror();
        installInit = reinterpret_cast<InstallInitHook>(dlsym(m_handle, "Install_Init"));
        installExit = reinterpret_cast<InstallExitHook>(dlsym(m_handle, "Install_Exit"));
        uninstallInit = reinterpret_cast<UninstallInitHook>(dlsym(m_handle, "Uninstall_Init"));
        uninstallExit = reinterpret_cast<UninstallExitHook>(dlsym(m_handle, "Uninstall_Exit"));
        // dlsym answers null for an absent name, and an ASSERT failing in SetUp skips the test
        // body.
        ASSERT_TRUE(installInit && installExit && uninstallInit && uninstallExit);
        // qgetenv answers a null array when the variable is unset, which TearDown tells apart from
        // one that is set but empty.
        m_savedDevice = qgetenv("ZORVANE_DEVICE");
        qputenv("ZORVANE_DEVICE", QFile::encodeName(device.Device().Path()));
        InstallInto(install.path() + "/app");
    }
    void TearDown() override
    {
        if (m_savedDevice.isNull())
            qunsetenv("ZORVANE_DEVICE");
        else
            qputenv("ZORVANE_DEVICE", m_savedDevice);
        // The handle is null when dlopen failed and the ASSERT returned early.
        if (m_handle)
            dlclose(m_handle);
    }
    // The program file and the manifest that records it, as the installer leaves them.
    static void InstallInto(const QString &dir)
    {
        QDir().mkpath(dir);
        QFile program(dir + "/zorvanetext");
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
        program.close();
        QString error;
        // The manifest lists names relative to dir. A failing ASSERT in this void helper leaves
        // only the helper, so the calling test carries on.
        ASSERT_TRUE(zv::InstallManifest::Record(dir, {"zorvanetext"}, &error)) << error.toStdString();
    }
    QByteArray AppDir() const { return QFile::encodeName(install.path() + "/app"); }
    bool AppExists() const { return QFileInfo::exists(install.path() + "/app"); }

    // The settings key with ZVKEEPINFO (absent: no key) and FONTHGT, and the shortcut.
    void PlantSettings(zv::Registry &reg, int keepInfo, const QString &shortcut)
    {
        zv::RegKey key;
        ASSERT_EQ(reg.CreateKey(Hive::CurrentUser, QString::fromLatin1(zv::kSettingsKeyPath), &key), zv::S_OK);
        reg.SetDword(key, "FONTHGT", 3);
        // A negative keepInfo leaves ZVKEEPINFO absent, which the removal cases treat as a missing
        // flag.
        if (keepInfo >= 0)
            reg.SetDword(key, "ZVKEEPINFO", uint32_t(keepInfo));
        ASSERT_EQ(reg.CreateKey(Hive::LocalMachine, QString::fromLatin1(zv::kShortcutKeyPath), &key), zv::S_OK);
        reg.SetString(key, "1", shortcut);
        // Value "0" names the shortcut's owner class: TMAIL for the system's tmail.exe,
        // ZorvexClass otherwise.
        reg.SetString(key, "0", shortcut == "tmail.exe" ? "TMAIL" : "ZorvexClass");
    }
    QString Shortcut(zv::Registry &reg, const char *name)
    {
        zv::RegKey key;
        QString text;
        if (zv::Succeeded(reg.OpenKey(Hive::LocalMachine, QString::fromLatin1(zv::kShortcutKeyPath), &key)))
            reg.QueryString(key, QString::fromLatin1(name), 1024, &text);
        return text;
    }
    bool ProgramKeyExists(zv::Registry &reg)
    {
        zv::RegKey key;
        // Opens the parent of the settings key, so removal must delete the whole program key and
        // not only its settings.
        return zv::Succeeded(reg.OpenKey(Hive::CurrentUser, QString::fromLatin1(zv::kSettingsParentPath), &key));
    }

    zvtest::TempDevice device;
    QTemporaryDir install;
    InstallInitHook installInit = nullptr;
    InstallExitHook installExit = nullptr;
    UninstallInitHook uninstallInit = nullptr;
    UninstallExitHook uninstallExit = nullptr;

private:
    void *m_handle = nullptr;
    QByteArray m_savedDevice;
};

// The installation flag brackets an installation, so the old copy's removal in between keeps the settings.
TEST_F(SetupHooks, InstallKeepsTheSettingsOfTheCopyItReplaces)
{
    zv::Registry reg(device.Device().RegistryPath());
    PlantSettings(reg, -1, "\"/opt/Zorvane Text/zorvanetext\" /MAILLIST");
    // Install_Init raises the installation flag before the old copy's removal, so the two removal
    // hooks that follow must keep the folder, the program key and the shortcut.
    EXPECT_EQ(installInit(nullptr, 1, 1, AppDir().constData()), 0);
    EXPECT_EQ(uninstallInit(nullptr, AppDir().constData()), 0);
    EXPECT_EQ(uninstallExit(nullptr), 0);
    EXPECT_TRUE(AppExists());
    EXPECT_TRUE(ProgramKeyExists(reg));
    EXPECT_EQ(Shortcut(reg, "0"), "ZorvexClass");
    // Install_Exit ends the installation. Afterwards ZVKEEPINFO must read 0, and the planted
    // FONTHGT of 3 must still be there.
    EXPECT_EQ(installExit(nullptr, AppDir().constData(), 0, 0, 0, 0, 0), 0);
    zv::RegKey key;
    ASSERT_EQ(reg.OpenKey(Hive::CurrentUser, QString::fromLatin1(zv::kSettingsKeyPath), &key), zv::S_OK);
    // Preset to 7 so that a query reporting S_OK without writing the value cannot pass as 0.
    uint32_t value = 7;
    EXPECT_EQ(reg.QueryDword(key, "ZVKEEPINFO", &value), zv::S_OK);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(reg.QueryDword(key, "FONTHGT", &value), zv::S_OK);
    EXPECT_EQ(value, 3u);
}

// A real removal: folder and program key go; the shortcut is given back only when it points here.
TEST_F(SetupHooks, RemovalCleansUp)
{
    const struct {
        const char *name;
        int keepInfo;          // -1: no settings value
        const char *shortcut;  // value "1" before
        const char *after;     // value "1" after
        uint32_t broadcasts;
    } cases[] = {
        {"flag missing, shortcut ours", -1, "\"/opt/Zorvane Text/zorvanetext\" /MAILLIST", "tmail.exe", 1},
        {"flag 0, shortcut of the system", 0, "tmail.exe", "tmail.exe", 0},
        {"flag 0, another program of our folder", 0, "\"/opt/Zorvane Text/zt\" /MAILLIST", "tmail.exe", 1},
        {"flag 0, the program installed in /usr/bin", 0, "\"/usr/bin/zorvanetext\" /MAILLIST", "tmail.exe", 1},
    };
    // Each case uses a fresh device and a recreated folder, because the previous case's removal
    // deleted it.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        zvtest::TempDevice caseDevice;
        // Overrides the value SetUp set. TearDown still restores the one saved before the test.
        qputenv("ZORVANE_DEVICE", QFile::encodeName(caseDevice.Device().Path()));
        InstallInto(install.path() + "/app");
        zv::Registry reg(caseDevice.Device().RegistryPath());
        PlantSettings(reg, c.keepInfo, c.shortcut);
        EXPECT_EQ(uninstallInit(nullptr, AppDir().constData()), 0);
        EXPECT_EQ(uninstallExit(nullptr), 0);
        EXPECT_FALSE(AppExists());
        EXPECT_FALSE(ProgramKeyExists(reg));
        EXPECT_EQ(Shortcut(reg, "1"), c.after);
        EXPECT_EQ(Shortcut(reg, "0"), "TMAIL");
        // One broadcast when the shortcut was given back to tmail.exe, none when it already
        // pointed there.
        EXPECT_EQ(zv::LastSettingChange(reg).count, c.broadcasts);
    }
}

// Installed into the device folder itself, a removal takes the program and leaves the
// device's messages, contacts and registry where they were.
TEST_F(SetupHooks, RemovalKeepsWhatTheInstallerDidNotPut)
{
    const QString folder = device.Device().Path();
    // The install folder is the device folder itself, so only the manifest separates the program
    // from the user's files.
    InstallInto(folder);
    zv::Registry reg(device.Device().RegistryPath());
    PlantSettings(reg, 0, "tmail.exe");
    for (const char *name : {"messages.db", "pim.vol"}) {
        QFile file(device.FilePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the user's data");
    }
    EXPECT_EQ(uninstallInit(nullptr, QFile::encodeName(folder).constData()), 0);
    EXPECT_FALSE(QFileInfo::exists(device.FilePath("zorvanetext")));
    // registry.db exists because the Registry opened above created it, and it must survive the
    // removal too.
    for (const char *name : {"messages.db", "pim.vol", "registry.db"})
        EXPECT_TRUE(QFileInfo::exists(device.FilePath(name))) << name;
    EXPECT_FALSE(ProgramKeyExists(reg));
}

// Every entry point answers 0 whatever happens: a registry that is not one, no folder, a null folder.
TEST_F(SetupHooks, FailuresAreSilent)
{
    // Puts a plain file where the registry should be, so every registry open inside the hooks
    // fails.
    QFile foreign(device.Device().RegistryPath());
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write("not a registry");
    foreign.close();
    EXPECT_EQ(installInit(nullptr, 1, 0, AppDir().constData()), 0);
    EXPECT_EQ(installExit(nullptr, AppDir().constData(), 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(uninstallInit(nullptr, nullptr), 0);
    EXPECT_EQ(uninstallInit(nullptr, "/nonexistent/zorvane"), 0);
    EXPECT_EQ(uninstallExit(nullptr), 0);
    foreign.open(QIODevice::ReadOnly);
    // Unchanged bytes show that no hook wrote into the foreign file.
    EXPECT_EQ(foreign.readAll(), QByteArray("not a registry"));  // never written into
}

}  // namespace
