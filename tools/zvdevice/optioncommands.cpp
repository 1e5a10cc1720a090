/*
 * Sets one named option in the device registry from the command line. Device options are written
 * as DWORDs under the messaging key of the local-machine hive. Numeric user options are written as
 * DWORDs under the settings key of the current-user hive. The signature is the one text option,
 * stored as a string under that same settings key. Any other name is refused with exit 2 before
 * the device folder is created.
 */
#include "commands.h"

#include "platform/modem/modemnames.h"
#include "platform/registry/optionvalues.h"
#include "platform/registry/programkeys.h"
#include "platform/registry/registry.h"

#include <cstdio>

namespace zvdev {

namespace {

// The device's own numeric settings, under the messaging key of HKEY_LOCAL_MACHINE.
const char *const kDeviceOptions[] = {zv::modem::kDeliveryReportsValue};

bool IsDeviceOption(const QString &name)
{
    for (const char *option : kDeviceOptions) {
        if (name == QLatin1String(option))
            return true;
    }
    return false;
}

bool IsNumericOption(const QString &name)
{
    for (const char *option : zv::kNumericOptionValues) {
        if (name == QLatin1String(option))
            return true;
    }
    return false;
}

}  // namespace

int RunSetOption(const zv::DeviceFolder &device, const QStringList &args)
{
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: zvdevice set-option NAME VALUE\n");
        return 2;
    }
    const QString &name = args.at(0);
    const QString &text = args.at(1);
    const bool deviceOption = IsDeviceOption(name);
    // Device options count as numeric, so they are parsed as numbers just like the user ones.
    const bool numeric = deviceOption || IsNumericOption(name);
    if (!numeric && name != QLatin1String(zv::kSignatureValue)) {
        std::fprintf(stderr, "zvdevice set-option: unknown option '%s'\n", qPrintable(name));
        return 2;
    }
    bool ok = true;
    // Base 0 reads C-style prefixes: "0x10" gives 16, "010" gives 8 and "10" gives 10. Non-numeric
    // text fails with exit 2. For the signature, ok stays true and value goes unused.
    const uint32_t value = numeric ? text.toUInt(&ok, 0) : 0;
    if (!ok) {
        std::fprintf(stderr, "zvdevice set-option: '%s' is not a number\n", qPrintable(text));
        return 2;
    }
    if (!device.Ensure()) {
        std::fprintf(stderr, "zvdevice set-option: cannot create %s\n", qPrintable(device.Path()));
        return 1;
    }
    zv::Registry registry(device.RegistryPath());
    zv::RegKey key;
    // CreateKey opens the key, creating it when missing, so a fresh device needs no prior setup.
    zv::Result result =
        deviceOption ? registry.CreateKey(zv::Hive::LocalMachine, QString::fromLatin1(zv::kMessagingKeyPath), &key)
                     : registry.CreateKey(zv::Hive::CurrentUser, QString::fromLatin1(zv::kSettingsKeyPath), &key);
    if (zv::Succeeded(result))
        result = numeric ? registry.SetDword(key, name, value) : registry.SetString(key, name, text);
    if (zv::Failed(result)) {
        std::fprintf(stderr, "zvdevice set-option: cannot write %s\n", qPrintable(name));
        return 1;
    }
    return 0;
}

}  // namespace zvdev
