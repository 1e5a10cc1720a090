// zvdevice [--device DIR] COMMAND [ARGS]: the stand-in for the device's messaging
// system, network and installer. The program never needs it to run.
#include "commands.h"

#include <QCoreApplication>
#include <cstdio>
#include <functional>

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
    {"set-option", "NAME VALUE", zvdev::RunSetOption},
    {"messaging", "[--once]", zvdev::RunMessaging},
    {"outbox", "", zvdev::RunOutbox},
    {"set-own-number", "NUMBER", zvdev::RunSetOwnNumber},
    {"set-transport", "instant|refuse|modem", zvdev::RunSetTransport},
    {"modem", "[--status] [--bus ADDRESS] [--modem PATH]", zvdev::RunModem},
};

int Usage()
{
    std::fprintf(stderr, "usage: zvdevice [--device DIR] COMMAND [ARGS]\ncommands:\n");
    for (const Command &c : kCommands)
        std::fprintf(stderr, "  %s %s\n", c.name, c.usage);
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const zv::DeviceFolder device = zv::DeviceFolder::Resolve(args);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--device") && i + 1 < args.size()) {
            args.remove(i, 2);
            break;
        }
        if (args.at(i).startsWith(QLatin1String("--device="))) {
            args.remove(i);
            break;
        }
    }
    if (args.isEmpty())
        return Usage();
    const QString name = args.takeFirst();
    for (const Command &c : kCommands) {
        if (name == QLatin1String(c.name))
            return c.run(device, args);
    }
    std::fprintf(stderr, "zvdevice: unknown command '%s'\n", qPrintable(name));
    return Usage();
}
