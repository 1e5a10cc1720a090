// The package installer commands run as a user runs them, on a temporary installation
// folder and device, with the registry checked after each step.
#include "platform/registry/programkeys.h"
#include "platform/registry/registry.h"
#include "platform/registry/settingchange.h"
#include "tempdevice.h"
#include "zvdevicerun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using zv::Hive;

struct DeviceRegistry {
    explicit DeviceRegistry(const zvtest::TempDevice &device) : reg(device.Device().RegistryPath()) {}
    // A DWORD of the settings key; -1 when it cannot be read.
    int64_t Setting(const char *name)
    {
        zv::RegKey key;
        uint32_t value = 0;
        if (zv::Failed(reg.OpenKey(Hive::CurrentUser, QString::fromLatin1(zv::kSettingsKeyPath), &key)) ||
            zv::Failed(reg.QueryDword(key, QString::fromLatin1(name), &value)))
            return -1;
        return value;
    }
    QString Shortcut(const char *name)
    {
        zv::RegKey key;
        QString text;
        if (zv::Succeeded(reg.OpenKey(Hive::LocalMachine, QString::fromLatin1(zv::kShortcutKeyPath), &key)))
            reg.QueryString(key, QString::fromLatin1(name), 2048, &text);
        return text;
    }
    zv::Registry reg;
};

// Install, install over it, remove: the settings survive the reinstall and are gone
// with the removal, which also gives the Messaging entry back to the system.
TEST(InstallerCommands, InstallReinstallUninstall)
{
    zvtest::TempDevice device;
    ASSERT_EQ(zvtest::RunZvdevice(device, {"init"}).exitCode, 0);
    QTemporaryDir root;
    const QString dir = root.path() + "/Zorvane Text";

    zvtest::ToolRun run = zvtest::RunZvdevice(device, {"install", dir});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "Install_Init returned 0\nInstall_Exit returned 0\n");
    for (const char *file : {"zorvanetext", "zvmailmon", "libsetupzv.so"}) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(QFileInfo(dir + "/" + file).isExecutable());
    }
    {
        DeviceRegistry r(device);
        EXPECT_EQ(r.Setting("ZVKEEPINFO"), 0);
    }
    // The user sets an option and points the Messaging entry at the installed program.
    ASSERT_EQ(zvtest::RunZvdevice(device, {"set-option", "FONTHGT", "3"}).exitCode, 0);
    {
        DeviceRegistry r(device);
        zv::RegKey key;
        ASSERT_EQ(r.reg.OpenKey(Hive::LocalMachine, QString::fromLatin1(zv::kShortcutKeyPath), &key), zv::S_OK);
        r.reg.SetString(key, "1", "\"" + dir + "/zorvanetext\" /MAILLIST");
        r.reg.SetString(key, "0", "ZorvexClass");
    }

    run = zvtest::RunZvdevice(device, {"reinstall", dir});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "Install_Init returned 0\nUninstall_Init returned 0\nUninstall_Exit returned 0\n"
                       "Install_Exit returned 0\n");
    EXPECT_TRUE(QFileInfo(dir + "/zorvanetext").isExecutable());
    {
        DeviceRegistry r(device);
        EXPECT_EQ(r.Setting("FONTHGT"), 3);
        EXPECT_EQ(r.Setting("ZVKEEPINFO"), 0);
        EXPECT_EQ(r.Shortcut("0"), "ZorvexClass");
        EXPECT_EQ(zv::LastSettingChange(r.reg).count, 0u);
    }

    run = zvtest::RunZvdevice(device, {"uninstall", dir});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "Uninstall_Init returned 0\nUninstall_Exit returned 0\n");
    EXPECT_FALSE(QFileInfo::exists(dir));
    EXPECT_TRUE(QFileInfo::exists(root.path()));
    DeviceRegistry r(device);
    EXPECT_EQ(r.Setting("FONTHGT"), -1);
    zv::RegKey key;
    EXPECT_NE(r.reg.OpenKey(Hive::CurrentUser, QString::fromLatin1(zv::kSettingsParentPath), &key), zv::S_OK);
    EXPECT_EQ(r.Shortcut("1"), "tmail.exe");
    EXPECT_EQ(r.Shortcut("0"), "TMAIL");
    EXPECT_EQ(zv::LastSettingChange(r.reg).count, 1u);
}

// Uninstalling removes what the installation recorded and names the rest: a device
// installed into keeps its messages, contacts and registry, the user's files and a
// changed program file stay, and a device folder above the installation is untouched.
TEST(InstallerCommands, UninstallKeepsWhatTheInstallerDidNotPut)
{
    const struct {
        const char *name;
        const char *folder;                          // relative to the device; "" is the device itself
        std::function<void(const QString &)> plant;  // given the installation folder
        QStringList kept;                            // the reasons printed, by name
    } cases[] = {
        {"into the device folder itself", "", [](const QString &) {},
         {"messages.db (not installed by the package)", "pim.vol (not installed by the package)",
          "registry.db (not installed by the package)"}},
        {"below the device folder", "app", [](const QString &) {}, {}},
        {"beside the user's letter and a changed program file", "app",
         [](const QString &dir) {
             QFile letter(dir + "/letter");
             ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
             QFile program(dir + "/zvmailmon");
             ASSERT_TRUE(program.open(QIODevice::Append));
             program.write("patched");
         },
         {"letter (not installed by the package)", "zvmailmon (changed since it was installed)"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        zvtest::TempDevice device;
        ASSERT_EQ(zvtest::RunZvdevice(device, {"init"}).exitCode, 0);
        const QString dir = QDir::cleanPath(device.Device().Path() + "/" + c.folder);
        zvtest::ToolRun run = zvtest::RunZvdevice(device, {"install", dir});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        c.plant(dir);
        run = zvtest::RunZvdevice(device, {"uninstall", dir});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        QString expected = "Uninstall_Init returned 0\n";
        for (const QString &line : c.kept)
            expected += "kept " + dir + "/" + line + "\n";
        EXPECT_EQ(run.out, expected + "Uninstall_Exit returned 0\n");
        for (const char *file : {"zorvanetext", "libsetupzv.so", "zvinstall.manifest"})
            EXPECT_FALSE(QFileInfo::exists(dir + "/" + file)) << file;
        EXPECT_EQ(QFileInfo::exists(dir), !c.kept.isEmpty());
        for (const char *file : {"messages.db", "pim.vol", "registry.db"})
            EXPECT_TRUE(QFileInfo::exists(device.FilePath(file))) << file;
    }
}

// A folder the installer never recorded, such as a /usr/bin holding the packaged program
// and its installer library, is refused before anything is done.
TEST(InstallerCommands, UninstallRefusesAFolderWithoutARecord)
{
    zvtest::TempDevice device;
    ASSERT_EQ(zvtest::RunZvdevice(device, {"init"}).exitCode, 0);
    QTemporaryDir root;
    const QString bin = root.path() + "/usr/bin";
    ASSERT_EQ(zvtest::RunZvdevice(device, {"install", bin}).exitCode, 0);
    ASSERT_TRUE(QFile::remove(bin + "/zvinstall.manifest"));  // as a package manager leaves it
    ASSERT_EQ(zvtest::RunZvdevice(device, {"set-option", "FONTHGT", "3"}).exitCode, 0);

    const zvtest::ToolRun run = zvtest::RunZvdevice(device, {"uninstall", bin});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.contains("holds no record of an installation")) << run.err.toStdString();
    for (const char *file : {"zorvanetext", "zvmailmon", "libsetupzv.so"})
        EXPECT_TRUE(QFileInfo::exists(bin + "/" + file)) << file;
    DeviceRegistry r(device);
    EXPECT_EQ(r.Setting("FONTHGT"), 3);
}

// The installer refuses what it cannot do, and a folder that is no installation is never emptied.
TEST(InstallerCommands, Refusals)
{
    zvtest::TempDevice device;
    QTemporaryDir root;
    QFile letter(root.path() + "/letter");
    ASSERT_TRUE(letter.open(QIODevice::WriteOnly));
    letter.close();
    const struct {
        const char *name;
        QStringList args;
        int exitCode;
    } cases[] = {
        {"uninstall without a folder", {"uninstall"}, 2},
        {"uninstall of a folder that is no installation", {"uninstall", root.path()}, 1},
        {"install without a folder", {"install"}, 2},
        {"a package without the installer library", {"install", root.path() + "/x", root.path() + "/letter"}, 1},
        {"a package file that does not exist", {"install", root.path() + "/x", root.path() + "/none"}, 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zvtest::RunZvdevice(device, c.args).exitCode, c.exitCode);
    }
    EXPECT_TRUE(QFileInfo::exists(root.path() + "/letter"));
    EXPECT_FALSE(QFileInfo::exists(root.path() + "/x"));
}

}  // namespace
