// The installer entry points (setuphooks.h). They keep the user's settings across an
// installation over an existing copy (ZVKEEPINFO is 1 from Install_Init until
// Install_Exit, so the old copy's Uninstall_Init in between keeps everything) and clean
// up on a real removal.
#include "setup/setuphooks.h"

#include "platform/core/devicefolder.h"
#include "platform/package/installationfolder.h"
#include "platform/registry/messagingshortcut.h"
#include "platform/registry/programkeys.h"
#include "platform/registry/registry.h"
#include "platform/registry/settingchange.h"

#include <QString>

#define ZV_EXPORT __attribute__((visibility("default")))

namespace {

const QString kKeepInfoValue = QStringLiteral("ZVKEEPINFO");

// The device the installer works on: $ZORVANE_DEVICE, else the default one.
QString RegistryPath()
{
    return zv::DeviceFolder::Resolve({}).RegistryPath();
}

void WriteKeepInfo(uint32_t value)
{
    zv::Registry registry(RegistryPath());
    zv::RegKey key;
    if (zv::Succeeded(registry.CreateKey(zv::Hive::CurrentUser, QString::fromLatin1(zv::kSettingsKeyPath), &key)))
        registry.SetDword(key, kKeepInfoValue, value);
}

}  // namespace

extern "C" {

ZV_EXPORT int Install_Init(void *, int, int, const char *)
{
    WriteKeepInfo(1);
    return 0;
}

ZV_EXPORT int Install_Exit(void *, const char *, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t)
{
    WriteKeepInfo(0);
    return 0;
}

ZV_EXPORT int Uninstall_Init(void *, const char *installDir)
{
    zv::Registry registry(RegistryPath());
    zv::RegKey settings;
    uint32_t keep = 0;
    if (zv::Succeeded(registry.OpenKey(zv::Hive::CurrentUser, QString::fromLatin1(zv::kSettingsKeyPath), &settings)) &&
        zv::Succeeded(registry.QueryDword(settings, kKeepInfoValue, &keep)) && keep != 0)
        return 0;  // an installation over this copy: everything stays
    if (installDir)
        zv::InstallationFolder::Remove(QByteArray(installDir));
    registry.DeleteKeyTree(zv::Hive::CurrentUser, QString::fromLatin1(zv::kSettingsParentPath));
    if (zv::ShortcutNamesThisProgram(registry)) {
        const zv::ShortcutWrite written =
            zv::WriteShortcut(registry, QString::fromLatin1(zv::kSystemShortcutCommand),
                              QString::fromLatin1(zv::kSystemShortcutClass));
        if (written != zv::ShortcutWrite::WriteFailed)
            zv::BroadcastSettingChange(registry, zv::SPI_SETSHORTCUTS);
    }
    return 0;
}

ZV_EXPORT int Uninstall_Exit(void *)
{
    return 0;
}

}
