/*
 * Reads, writes and builds the device's message transport from one registry string value. Read
 * falls back to instant when the key or the value is missing. Write accepts only the names from
 * Names, and Make turns a name into a new transport object. Names are compared exactly, so a
 * stored value that differs in case or spacing makes no transport.
 */
#include "platform/messaging/transportsetting.h"

#include "platform/transport/instanttransport.h"
#include "platform/transport/refusetransport.h"
#include "platform/modem/modemtransport.h"
#include "platform/registry/programkeys.h"
#include "platform/registry/registry.h"

namespace zv {

static const char *const kInstant = "instant";
static const char *const kRefuse = "refuse";
static const char *const kModem = "modem";

QStringList TransportSetting::Names()
{
    return {QLatin1String(kInstant), QLatin1String(kRefuse), QLatin1String(kModem)};
}

Result TransportSetting::Read(Registry &registry, QString *name)
{
    name->clear();
    RegKey key;
    Result r = registry.OpenKey(Hive::LocalMachine, QLatin1String(kMessagingKeyPath), &key);
    QString text;
    if (Succeeded(r))
        r = registry.QueryString(key, QLatin1String(kMessagingTransportValue), 256, &text);
    // ERROR_FILE_NOT_FOUND_RESULT from either the key or the value means the default; any other
    // failure returns with name left empty.
    if (r == ERROR_FILE_NOT_FOUND_RESULT) {
        *name = QLatin1String(kInstant);
        return S_OK;
    }
    if (Failed(r))
        return r;
    *name = text;
    return S_OK;
}

Result TransportSetting::Write(Registry &registry, const QString &name)
{
    if (!Names().contains(name))
        return E_INVALIDARG;
    RegKey key;
    if (const Result r = registry.CreateKey(Hive::LocalMachine, QLatin1String(kMessagingKeyPath), &key); Failed(r))
        return r;
    return registry.SetString(key, QLatin1String(kMessagingTransportValue), name);
}

std::unique_ptr<MessageTransport> TransportSetting::Make(const QString &name, const DeviceFolder &device)
{
    // Of the three transports, only the modem transport is built from the device.
    if (name == QLatin1String(kModem))
        return std::make_unique<modem::ModemTransport>(QString(), modem::ModemTransport::WantedModem(device), device);
    if (name == QLatin1String(kInstant))
        return std::make_unique<InstantTransport>();
    if (name == QLatin1String(kRefuse))
        return std::make_unique<RefuseTransport>();
    return nullptr;
}

}  // namespace zv
