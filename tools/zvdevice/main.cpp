// zvdevice [--device DIR] COMMAND [ARGS]: the stand-in for the device's messaging
// system, network and installer. The program never needs it to run.
#include "commands.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstdio>
#include <functional>
#include <memory>

namespace {

struct Command {
    const char *name;   // the command word
    const char *usage;  // its arguments, for the usage text
    std::function<int(const zv::DeviceFolder &, const QStringList &)> run;
};

const Command kCommands[] = {
    {"init", "[--demo]", zvdev::RunInit},
    {"deliver", "--from NUMBER [--name NAME] [--time T] [--read] [--attachment] [--repeat N] TEXT", zvdev::RunDeliver},
    {"list", "", zvdev::RunList},
    {"import-sms-backup", "FILE.xml", zvdev::RunImportSmsBackup},
    {"import-vcard", "FILE.vcf", zvdev::RunImportVcard},
    {"contacts", "", zvdev::RunContacts},
    {"contacts-source", "add folder PATH | add eds [UID|--all] | remove ID | list", zvdev::RunContactsSource},
    {"contacts-sync", "[--once]", zvdev::RunContactsSync},
    {"set-option", "NAME VALUE", zvdev::RunSetOption},
    {"messaging", "[--once]", zvdev::RunMessaging},
    {"outbox", "", zvdev::RunOutbox},
    {"set-own-number", "NUMBER", zvdev::RunSetOwnNumber},
    {"set-transport", "instant|refuse|modem", zvdev::RunSetTransport},
    {"modem", "[--status] [--bus ADDRESS] [--modem PATH]", zvdev::RunModem},
    {"data-messages", "", zvdev::RunDataMessages},
    {"programs", "", zvdev::RunPrograms},
    {"set-program", "NAME [COMMAND ARGS...]", zvdev::RunSetProgram},
    {"messaging-app", "[mailto:ADDRESS]", zvdev::RunMessagingApp},
    {"messaging-key", "", zvdev::RunMessagingKey},
    {"messaging-entry", "[COMMAND-LINE WINDOW-CLASS]", zvdev::RunMessagingEntry},
    {"install", "DIR [FILE...]", zvdev::RunInstall},
    {"uninstall", "DIR", zvdev::RunUninstall},
    {"reinstall", "DIR [FILE...]", zvdev::RunReinstall},
};

// The command word of a raw argument list, skipping the device options before it.
QByteArray CommandWord(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--device") {
            ++i;
            continue;
        }
        if (!arg.startsWith("--device="))
            return arg;
    }
    return {};
}

// The usage text on `out`; answers `code` (0 for --help, 2 for a wrong command line).
int Usage(std::FILE *out = stderr, int code = 2)
{
    std::fprintf(out, "usage: zvdevice [--device DIR] COMMAND [ARGS]\n"
                      "Drives a Zorvane Text device folder from outside (the device is $ZORVANE_DEVICE,\n"
                      "else --device DIR, else $XDG_DATA_HOME/zorvane-text).\ncommands:\n");
    for (const Command &c : kCommands)
        std::fprintf(out, "  %s %s\n", c.name, c.usage);
    return code;
}

}  // namespace

int main(int argc, char **argv)
{
    // Only the Messaging program has a window; the rest run without a display.
    const bool windowed = CommandWord(argc, argv) == "messaging-app";
    if (windowed && qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "zvdevice messaging-app: no display\n");
        return 1;
    }
    std::unique_ptr<QCoreApplication> app =
        windowed ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    QStringList args = app->arguments().mid(1);
    // Only the options before the command word choose the device: what follows belongs
    // to the command (a message text or a program's arguments may well say "--device").
    QStringList options;
    while (!args.isEmpty() && (args.first() == QLatin1String("--device") ||
                               args.first().startsWith(QLatin1String("--device=")))) {
        options.append(args.takeFirst());
        if (options.last() == QLatin1String("--device") && !args.isEmpty())
            options.append(args.takeFirst());
    }
    const zv::DeviceFolder device = zv::DeviceFolder::Resolve(options);
    if (args.isEmpty())
        return Usage();
    if (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h"))
        return Usage(stdout, 0);
    const QString name = args.takeFirst();
    for (const Command &c : kCommands) {
        if (name == QLatin1String(c.name))
            return c.run(device, args);
    }
    std::fprintf(stderr, "zvdevice: unknown command '%s'\n", qPrintable(name));
    return Usage();
}
