/*
 * Turns a missing or empty device folder into a fresh device. IsNew decides from the folder and
 * the marker files whether the folder may be touched. Create then makes the folder private and
 * writes the Messaging entry only when the key is absent. It goes on to create the message store,
 * give the device the default own number when it has none, and open the contacts volume, stopping
 * at the first step that fails. CreateWhenNew joins the two so a used device is not rewritten.
 */
#include "platform/device/newdevice.h"

#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapidefs.h"
#include "platform/mapi/mapifunctions.h"
#include "platform/pim/pimvolumewriter.h"
#include "platform/registry/programkeys.h"
#include "platform/registry/registry.h"

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

namespace zv {
namespace {

// The number a new device answers SmsGetPhoneNumber with (a fictional 555-01xx number).
const char *const kDefaultOwnNumber = "+15550100";

// Sets the error text only when the caller gave a place for it, and returns false so each failure
// is one return statement.
bool Fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

}  // namespace

const QStringList &NewDevice::FileNames()
{
    static const QStringList names = {QLatin1String(DeviceFolder::kRegistryFileName),
                                      QLatin1String(DeviceFolder::kStoreFileName),
                                      QLatin1String(DeviceFolder::kVolumeFileName),
                                      QLatin1String(DeviceFolder::kQuickTextFileName)};
    return names;
}

bool NewDevice::IsNew(const DeviceFolder &device)
{
    const QFileInfo folder(device.Path());
    if (!folder.exists())
        return true;
    // A path that exists but is a file, or a folder this user cannot read, counts as in use, so
    // nothing is written over it.
    if (!folder.isDir() || !folder.isReadable())
        return false;
    for (const QString &name : FileNames()) {
        if (QFileInfo::exists(device.FilePath(name)))
            return false;
    }
    return true;
}

bool NewDevice::Create(const DeviceFolder &device, QString *error)
{
    if (!device.Ensure())
        return Fail(error, QStringLiteral("cannot create %1").arg(device.Path()));
    ::chmod(QFile::encodeName(device.Path()).constData(), 0700);
    {
        // The registry object lives only in this block and ends before the message store is made.
        Registry registry(device.RegistryPath());
        if (!registry.IsOpen())
            return Fail(error, QStringLiteral("cannot create %1").arg(device.RegistryPath()));
        // The shell's Messaging entry ships with the phone, pointing at the system's own
        // Messaging program; programs rewrite it but never create it. One already there
        // (a device made before) keeps what it holds.
        RegKey shortcut;
        // The key is created and both values written only when OpenKey fails; `||` stops at the
        // first failing call, and any failure ends the whole creation.
        if (Failed(registry.OpenKey(Hive::LocalMachine, QString::fromLatin1(kShortcutKeyPath), &shortcut)) &&
            (Failed(registry.CreateKey(Hive::LocalMachine, QString::fromLatin1(kShortcutKeyPath), &shortcut)) ||
             Failed(registry.SetString(shortcut, QString::fromLatin1(kShortcutCommandValue),
                                       QString::fromLatin1(kSystemShortcutCommand))) ||
             Failed(registry.SetString(shortcut, QString::fromLatin1(kShortcutClassValue),
                                       QString::fromLatin1(kSystemShortcutClass)))))
            return Fail(error, QStringLiteral("cannot write the Messaging entry"));
    }
    mapi::MapiEnvironment env;
    env.device = device;
    std::unique_ptr<mapi::DeviceStore> store;
    if (mapi::DeviceStore::Create(env, &store) != S_OK)
        return Fail(error, QStringLiteral("cannot open the message store in %1").arg(device.Path()));
    // The store object is needed only for its creation here; it is released before the
    // phone-number calls, which take `env`.
    store.reset();
    mapi::SmsAddress own;
    // A number already stored is kept; only a device without one is given the default.
    if (mapi::SmsGetPhoneNumber(env, &own) != S_OK &&
        mapi::SmsSetPhoneNumber(env, QString::fromLatin1(kDefaultOwnNumber)) != S_OK)
        return Fail(error, QStringLiteral("cannot set the device's phone number"));
    PimVolumeWriter contacts;
    // A failure here comes after the registry and the store were already written; those stay on
    // disk.
    if (Failed(contacts.Open(device.VolumePath())))
        return Fail(error, QStringLiteral("cannot create %1").arg(device.VolumePath()));
    return true;
}

bool NewDevice::CreateWhenNew(const DeviceFolder &device, QString *error)
{
    // A used device returns true without calling Create, leaving `error` untouched.
    return !IsNew(device) || Create(device, error);
}

}  // namespace zv
