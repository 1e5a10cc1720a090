#pragma once
// The device setting that chooses the transport: the REG_SZ value Transport under
// HKEY_LOCAL_MACHINE\Software\Zorvane\Device\Messaging. Missing means "instant".
#include "platform/core/devicefolder.h"
#include "platform/core/result.h"
#include "platform/transport/messagetransport.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace zv {

class Registry;

class TransportSetting {
public:
    /// The transports there are: "instant" (the default), "refuse" and "modem"
    /// (ModemManager on the system bus, see platform/modem/modemtransport.h).
    static QStringList Names();
    /// The transport's name as set; "instant" when the key or the value is missing.
    /// A failure (the registry cannot be read, the value is not text) is answered as
    /// it is, with `name` empty: the caller must not send on a guess.
    static Result Read(Registry &registry, QString *name);
    /// Sets the transport; E_INVALIDARG (nothing written) for a name not in Names().
    static Result Write(Registry &registry, const QString &name);
    /// The transport of that name for `device` (the modem transport reads the modem to
    /// use from its registry and counts sent texts in its store); null for a name not
    /// in Names().
    static std::unique_ptr<MessageTransport> Make(const QString &name, const DeviceFolder &device);
};

}  // namespace zv
