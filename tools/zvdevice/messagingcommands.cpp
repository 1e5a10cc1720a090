// The messaging commands of zvdevice: run the device's messaging system, show what
// waits in the Outbox, and set what the network stand-in does.
#include "commands.h"
#include "devicecheck.h"
#include "lineoutput.h"

#include "platform/mapi/mapifunctions.h"
#include "platform/messaging/messaginglock.h"
#include "platform/messaging/messagingrunner.h"
#include "platform/messaging/messagingservice.h"
#include "platform/messaging/transportsetting.h"
#include "platform/registry/registry.h"

#include <csignal>
#include <cstdio>
#include <pthread.h>

namespace zvdev {

using namespace zv;

namespace {

// The text on one line, at most `limit` characters (an emoji is never cut in two).
QString OneLine(const QString &text, qsizetype limit)
{
    // Newlines, carriage returns and tabs become spaces, so each outbox entry stays on one printed
    // line.
    QString line = text;
    for (QChar &c : line) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    }
    if (line.size() <= limit)
        return line;
    // One place is kept for the ellipsis. With limit 40, a 50-character text keeps 39 characters
    // plus "…", 40 in all. If the 39th kept character is a high surrogate, the cut moves back one,
    // so the pair is dropped whole and 38 characters plus the ellipsis remain.
    qsizetype cut = limit - 1;
    if (cut > 0 && line.at(cut - 1).isHighSurrogate())
        --cut;
    return line.left(cut) + QChar(0x2026);
}

// Runs the service until SIGINT or SIGTERM; the stopSignals are taken by sigwait here,
// so the runner ends through its destructor and leaves nothing half done.
int RunUntilSignalled(const DeviceFolder &device)
{
    // Blocking both signals in the calling thread turns them from process-killing events into ones
    // that sigwait can take in order.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);  // before the thread starts: it inherits it
    std::unique_ptr<MessagingRunner> runner = MessagingRunner::Start(device);
    if (runner->HoldsLock())
        PrintLine(QStringLiteral("zvdevice messaging: working on %1").arg(device.Path()));
    else
        PrintLine(QStringLiteral("zvdevice messaging: another runner works on %1; waiting until it stops")
                  .arg(device.Path()));
    int received = 0;
    // sigwait takes a blocked signal synchronously, so the default terminate action never runs.
    // Which of the two arrived is not used.
    sigwait(&stopSignals, &received);
    // Destroying the runner here is what ends its work. The "stopped" line is printed only after
    // the destructor returns.
    runner.reset();
    PrintLine(QStringLiteral("zvdevice messaging: stopped"));
    return 0;
}

int RunOnce(const DeviceFolder &device)
{
    // The folder must exist before the lock inside it can be taken.
    if (!device.Ensure()) {
        std::fprintf(stderr, "zvdevice messaging: cannot create %s\n", qPrintable(device.Path()));
        return 1;
    }
    // A one-shot pass refuses, with exit 1, when another runner holds the lock instead of waiting
    // for it. Pending messages are left to that runner.
    MessagingLock lock;
    switch (lock.TryAcquire(device)) {
    case MessagingLock::State::Acquired:
        break;
    case MessagingLock::State::HeldElsewhere:
        std::fprintf(stderr, "zvdevice messaging: another runner works on %s; it sends what is pending\n",
                     qPrintable(device.Path()));
        return 1;
    case MessagingLock::State::Failed:
        std::fprintf(stderr, "zvdevice messaging: cannot lock %s\n", qPrintable(MessagingLock::Path(device)));
        return 1;
    }
    std::unique_ptr<MessagingService> service;
    PassSummary summary;
    // Both Open and ProcessPending must succeed. ProcessPending fills summary with the sent,
    // failed and waiting counts printed below.
    if (MessagingService::Open(device, nullptr, &service) != S_OK || Failed(service->ProcessPending(&summary))) {
        std::fprintf(stderr, "zvdevice messaging: cannot use the message store in %s\n", qPrintable(device.Path()));
        return 1;
    }
    std::printf("sent %d, failed %d, waiting %d\n", summary.sent, summary.failed, summary.waiting);
    return 0;
}

}  // namespace

// No argument runs until signalled, and exactly "--once" runs a single pass. Anything else,
// including "--once" with extra words, is a usage error with exit 2.
int RunMessaging(const DeviceFolder &device, const QStringList &args)
{
    if (!RequireDevice(device, "messaging"))
        return 1;
    if (args.isEmpty())
        return RunUntilSignalled(device);
    if (args == QStringList{QStringLiteral("--once")})
        return RunOnce(device);
    std::fprintf(stderr, "usage: zvdevice messaging [--once]\n");
    return 2;
}

// Exit 2 for any argument, 1 when the store cannot be read, 0 otherwise, even with an empty
// Outbox.
int RunOutbox(const DeviceFolder &device, const QStringList &args)
{
    if (!RequireDevice(device, "outbox"))
        return 1;
    if (!args.isEmpty()) {
        std::fprintf(stderr, "zvdevice outbox: takes no arguments\n");
        return 2;
    }
    std::unique_ptr<MessagingService> service;
    std::vector<OutboxEntry> entries;
    if (MessagingService::Open(device, nullptr, &service) != S_OK || service->ListOutbox(&entries) != S_OK) {
        std::fprintf(stderr, "zvdevice outbox: cannot read the message store in %s\n", qPrintable(device.Path()));
        return 1;
    }
    for (const OutboxEntry &e : entries) {
        // Missing numbers or reason print "-" so the columns keep their place. Recipients and
        // reason are capped at 200 characters and the message text at 40.
        const QString to = e.numbers.isEmpty() ? QStringLiteral("-") : e.numbers.join(QStringLiteral(", "));
        const QString reason = e.reason.isEmpty() ? QStringLiteral("-") : OneLine(e.reason, 200);
        // The first arg call fills %1 to %3 together, and each later call fills the lowest marker
        // left. So attempts lands in %4, and the reason and text land in %5 and %6.
        PrintLine(QStringLiteral("%1  to %2  %3  attempts %4  %5  \"%6\"")
                  .arg(QString::fromLatin1(e.entry.toHex()), OneLine(to, 200),
                       e.failed ? QStringLiteral("failed") : QStringLiteral("waiting"))
                  .arg(e.attempts)
                  .arg(reason, OneLine(e.text, 40)));
    }
    return 0;
}

int RunSetOwnNumber(const DeviceFolder &device, const QStringList &args)
{
    if (!RequireDevice(device, "set-own-number"))
        return 1;
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: zvdevice set-own-number NUMBER\n");
        return 2;
    }
    const QString &number = args.front();
    // At least one digit must appear somewhere, and other characters are allowed: "+1 555-0100"
    // passes, while "abc" or an empty argument fails with exit 2.
    bool hasDigit = false;
    for (const QChar c : number)
        hasDigit = hasDigit || c.isDigit();
    if (!hasDigit || number.size() > 256) {
        std::fprintf(stderr, "zvdevice set-own-number: '%s' is not a phone number (digits, at most 256 characters)\n",
                     qPrintable(number));
        return 2;
    }
    mapi::MapiEnvironment env;
    env.device = device;
    // The own number is written into the message store, so an unreadable store gives exit 1.
    if (mapi::SmsSetPhoneNumber(env, number) != S_OK) {
        std::fprintf(stderr, "zvdevice set-own-number: cannot write the message store in %s\n",
                     qPrintable(device.Path()));
        return 1;
    }
    return 0;
}

// There is no RequireDevice check here. Ensure below creates the device folder when needed, so the
// transport can be chosen before anything else has run.
int RunSetTransport(const DeviceFolder &device, const QStringList &args)
{
    // The same Names() list drives both the usage text and the check below. For example,
    // "instant|refuse|modem" is printed, and only one of those words is accepted.
    const QString names = TransportSetting::Names().join(QLatin1Char('|'));
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: zvdevice set-transport %s\n", qPrintable(names));
        return 2;
    }
    if (!TransportSetting::Names().contains(args.front())) {
        std::fprintf(stderr, "zvdevice set-transport: unknown transport '%s' (one of %s)\n",
                     qPrintable(args.front()), qPrintable(names));
        return 2;
    }
    if (!device.Ensure()) {
        std::fprintf(stderr, "zvdevice set-transport: cannot create %s\n", qPrintable(device.Path()));
        return 1;
    }
    Registry registry(device.RegistryPath());
    // The transport name is stored as given in the device registry at device.RegistryPath().
    if (Failed(TransportSetting::Write(registry, args.front()))) {
        std::fprintf(stderr, "zvdevice set-transport: cannot write the device registry in %s\n",
                     qPrintable(device.Path()));
        return 1;
    }
    return 0;
}

}  // namespace zvdev
