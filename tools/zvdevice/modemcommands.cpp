// `zvdevice modem`: the bridge between the device and a real modem. It takes every text
// the modem receives into the Inbox (ModemBridge) and, while it holds the device's
// runner lock, runs the device's messaging system too, so that what the program
// submitted is sent through the modem (the "modem" transport) even when the program is
// not running. When the program runs first, its own runner holds the lock and sends
// through the modem itself; either way one runner works on the device.
#include "commands.h"
#include "devicecheck.h"
#include "lineoutput.h"
#include "stopsignals.h"

#include "platform/mapi/mapifunctions.h"
#include "platform/mapi/propvalue.h"
#include "platform/messaging/messagingrunner.h"
#include "platform/messaging/transportsetting.h"
#include "platform/modem/modembridge.h"
#include "platform/modem/modeminbox.h"
#include "platform/modem/modemmanagerclient.h"
#include "platform/modem/modemtransport.h"
#include "platform/registry/registry.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <cstdio>

namespace zvdev {

using namespace zv;
using namespace zv::modem;

namespace {

// Filled by RunModem from the command line; wanted falls back to the device registry's choice when
// --modem is absent.
struct ModemOptions {
    QString bus;          // --bus ADDRESS; empty: the system bus
    QString wanted;       // --modem PATH, else the device registry's choice
    bool status = false;  // --status
};

// Both branches use the same connection name. Qt returns an already open connection of that name,
// so repeated calls in one process share one bus link.
QDBusConnection ConnectBus(const QString &address)
{
    const QString name = QStringLiteral("zvdevice-modem");
    return address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SystemBus, name)
                             : QDBusConnection::connectToBus(address, name);
}

// A bus or modem lookup failure is only reported as "modem: none (reason)" and does not fail the
// command. The store counts are still printed, and exit 1 comes only from an unreadable store.
int Status(const DeviceFolder &device, const ModemOptions &options)
{
    const QDBusConnection bus = ConnectBus(options.bus);
    if (!bus.isConnected()) {
        PrintLine(QStringLiteral("modem: none (cannot reach the bus: %1)").arg(bus.lastError().message()));
    } else {
        ModemDescription modem;
        QString error;
        if (ModemManagerClient(bus).FindModem(options.wanted, &modem, &error)) {
            PrintLine(QStringLiteral("modem: %1 (%2)").arg(modem.path, modem.identity));
            // When the modem reports several own numbers, only the first is shown; none gives
            // "unknown to the modem".
            PrintLine(QStringLiteral("own number: %1")
                      .arg(modem.numbers.isEmpty() ? QStringLiteral("unknown to the modem") : modem.numbers.constFirst()));
        } else {
            PrintLine(QStringLiteral("modem: none (%1)").arg(error));
        }
    }
    std::unique_ptr<ModemInbox> inbox;
    if (ModemInbox::Open(device, &inbox) != S_OK) {
        std::fprintf(stderr, "zvdevice modem: cannot read the message store in %s\n", qPrintable(device.Path()));
        return 1;
    }
    PrintLine(QStringLiteral("received: %1").arg(inbox->ReceivedCount()));
    PrintLine(QStringLiteral("data messages: %1").arg(inbox->DataCount()));
    PrintLine(QStringLiteral("sent: %1").arg(inbox->SentCount()));
    return 0;
}

int Bridge(const DeviceFolder &device, const ModemOptions &options)
{
    if (!device.Ensure()) {
        std::fprintf(stderr, "zvdevice modem: cannot create %s\n", qPrintable(device.Path()));
        return 1;
    }
    // The messaging runner's modem transport reaches ModemManager on the system bus:
    // an address given here stands for it in this process.
    if (!options.bus.isEmpty())
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", options.bus.toUtf8());
    {
        // The braces limit the Registry to this check, so it is destroyed before signals are
        // watched and the runner starts.
        Registry registry(device.RegistryPath());
        QString transport;
        // This is only a note. A failed read or a transport already set to "modem" prints nothing,
        // and the bridge runs either way, still storing what the modem receives.
        if (Succeeded(TransportSetting::Read(registry, &transport)) && transport != QLatin1String("modem"))
            PrintLine(QStringLiteral("zvdevice modem: note: the device sends through the \"%1\" transport;"
                                 " `zvdevice set-transport modem` sends through the modem").arg(transport));
    }
    // SIGINT and SIGTERM end the event loop; blocked before any thread starts.
    StopSignals stopSignals;
    // Without signal watching, the event loop could not be ended cleanly, so the command stops
    // before starting anything (exit 1).
    if (!stopSignals.IsWatching()) {
        std::fprintf(stderr, "zvdevice modem: cannot watch for signals\n");
        return 1;
    }

    // Start returns a runner whether or not it got the lock. HoldsLock tells whether this process
    // sends, or whether another runner does and this one waits.
    std::unique_ptr<MessagingRunner> runner = MessagingRunner::Start(device);
    PrintLine(runner->HoldsLock() ? QStringLiteral("zvdevice modem: sending what is submitted on %1").arg(device.Path())
                              : QStringLiteral("zvdevice modem: another runner sends for %1").arg(device.Path()));
    // The bridge gets its own connection from the --bus address. The runner's transport instead
    // reaches the bus through DBUS_SYSTEM_BUS_ADDRESS set above.
    ModemBridge bridge(device, ConnectBus(options.bus), options.wanted);
    // The bridge is the context object, so the lambda is disconnected when the bridge is destroyed
    // and never runs on a dead reference.
    QObject::connect(&bridge, &ModemBridge::modemChanged, &bridge, [&bridge] {
        PrintLine(bridge.Modem().path.isEmpty()
                  ? QStringLiteral("zvdevice modem: waiting for a modem")
                  : QStringLiteral("zvdevice modem: receiving from %1 (%2)").arg(bridge.Modem().path, bridge.Modem().identity));
    });
    QString error;
    int code = 0;
    // On a failed Start the event loop never runs and the exit code is 1, but the runner is still
    // reset and the counts still printed.
    if (bridge.Start(&error)) {
        if (bridge.Modem().path.isEmpty())
            PrintLine(QStringLiteral("zvdevice modem: waiting for a modem"));
        // exec returns once the stop signals end the loop, and its value becomes the exit code.
        code = QCoreApplication::exec();
    } else {
        std::fprintf(stderr, "zvdevice modem: %s\n", qPrintable(error));
        code = 1;
    }
    // The runner is stopped before the summary. The bridge lives until return, so its counts can
    // still be read here.
    runner.reset();
    PrintLine(QStringLiteral("zvdevice modem: stopped (stored %1, data messages %2, delivery reports %3, deleted %4,"
                         " skipped %5)")
              .arg(bridge.Counts().stored)
              .arg(bridge.Counts().data)
              .arg(bridge.Counts().reports)
              .arg(bridge.Counts().deleted)
              .arg(bridge.Counts().skipped));
    return code;
}

}  // namespace

// Like set-transport, this does no RequireDevice check; only an unreadable store fails it.
int RunDataMessages(const DeviceFolder &device, const QStringList &args)
{
    if (!args.isEmpty()) {
        std::fprintf(stderr, "zvdevice data-messages: takes no arguments\n");
        return 2;
    }
    std::unique_ptr<ModemInbox> inbox;
    std::vector<DataMessage> messages;
    if (ModemInbox::Open(device, &inbox) != S_OK || !inbox->DataMessages(&messages)) {
        std::fprintf(stderr, "zvdevice data-messages: cannot read the message store in %s\n",
                     qPrintable(device.Path()));
        return 1;
    }
    for (const DataMessage &m : messages) {
        // The stored file time is shown in local time, for example "2024-05-01 13:05:09".
        const QString when = mapi::DateTimeFromFileTime(m.time).toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // An unknown sender or a negative port prints "-". A 3-byte payload 01 02 ff prints "3
        // bytes  0102ff".
        PrintLine(QStringLiteral("%1  from %2  port %3  %4 bytes  %5")
                  .arg(when, m.number.isEmpty() ? QStringLiteral("-") : m.number,
                       m.port < 0 ? QStringLiteral("-") : QString::number(m.port))
                  .arg(m.data.size())
                  .arg(QString::fromLatin1(m.data.toHex())));
    }
    return 0;
}

int RunModem(const DeviceFolder &device, const QStringList &args)
{
    if (!RequireDevice(device, "modem"))
        return 1;
    ModemOptions options;
    bool modemGiven = false;
    // "--bus" or "--modem" as the last word, with no value, falls through to the usage error. A
    // repeated option keeps its last value.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--bus") && i + 1 < args.size()) {
            options.bus = args.at(++i);
        } else if (arg == QLatin1String("--modem") && i + 1 < args.size()) {
            options.wanted = args.at(++i);
            modemGiven = true;
        } else if (arg == QLatin1String("--status")) {
            options.status = true;
        } else {
            std::fprintf(stderr, "usage: zvdevice modem [--status] [--bus ADDRESS] [--modem PATH]\n");
            return 2;
        }
    }
    // An explicit --modem, even with an empty path, overrides the registry. WantedModem is asked
    // only when the option is absent.
    if (!modemGiven)
        options.wanted = ModemTransport::WantedModem(device);
    // --status only reports and returns; otherwise the bridge runs until signalled.
    return options.status ? Status(device, options) : Bridge(device, options);
}

}  // namespace zvdev
