// The program table commands of zvdevice: which Linux command stands in for each of the
// device's programs (the browser, the Messaging program, the mail composer, the dialler).
#include "commands.h"

#include "platform/launcher/programtable.h"
#include "platform/registry/registry.h"

#include <cstdio>

namespace zvdev {

namespace {

// An argument as the user would type it back: quoted when it holds a blank or a quote.
QString Shown(const QString &arg)
{
    // An argument with no blank and no quote of either kind is shown bare; anything else,
    // including an empty argument, goes inside single quotes so the line can be typed back as it
    // stands.
    if (!arg.isEmpty() && !arg.contains(QLatin1Char(' ')) && !arg.contains(QLatin1Char('\'')) &&
        !arg.contains(QLatin1Char('"')))
        return arg;
    QString quoted = arg;
    // Each single quote inside becomes '\'' (close the quote, an escaped quote, reopen), so it's
    // is shown as 'it'\''s' and an empty argument as ''.
    quoted.replace(QLatin1Char('\''), QLatin1String("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace

// Takes no arguments and prints one row for each entry that ProgramTable::List reads from the
// device's registry: the name padded to 13 columns, then the command.
int RunPrograms(const zv::DeviceFolder &device, const QStringList &args)
{
    if (!args.isEmpty()) {
        std::fprintf(stderr, "usage: zvdevice programs\n");
        return 2;
    }
    zv::Registry registry(device.RegistryPath());
    for (const zv::ProgramCommand &row : zv::ProgramTable::List(registry)) {
        QStringList shown;
        for (const QString &arg : row.command)
            shown.append(Shown(arg));
        // An entry with no command is printed as (nothing); otherwise the shown arguments are
        // joined by single blanks, so {"xdg-open", "%1"} prints as xdg-open %1.
        const QString text = shown.isEmpty() ? QStringLiteral("(nothing)") : shown.join(QLatin1Char(' '));
        // " (default)" is appended only to rows whose isDefault is set.
        std::printf("%-13s %s%s\n", qPrintable(row.name), text.toUtf8().constData(),
                    row.isDefault ? " (default)" : "");
    }
    return 0;
}

// The first argument names the program and every later argument is one word of its command;
// args.mid(1) is empty when only the name is given. Exit code 2 means bad usage, 1 means the
// device could not be written.
int RunSetProgram(const zv::DeviceFolder &device, const QStringList &args)
{
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: zvdevice set-program NAME [COMMAND ARGS...]\n"
                             "  NAME is one of: %s; %%1 stands for the address; no command: the default\n",
                     qPrintable(zv::ProgramTable::Names().join(QStringLiteral(", "))));
        return 2;
    }
    const QString name = args.first();
    // The name must match one of ProgramTable::Names exactly, since QStringList::contains compares
    // case-sensitively here.
    if (!zv::ProgramTable::Names().contains(name)) {
        std::fprintf(stderr, "zvdevice set-program: unknown program '%s' (one of: %s)\n", qPrintable(name),
                     qPrintable(zv::ProgramTable::Names().join(QStringLiteral(", "))));
        return 2;
    }
    // The device folder is created before the registry is opened for writing; when that fails
    // nothing is written.
    if (!device.Ensure()) {
        std::fprintf(stderr, "zvdevice set-program: cannot create %s\n", qPrintable(device.Path()));
        return 1;
    }
    zv::Registry registry(device.RegistryPath());
    const zv::Result written = zv::ProgramTable::Write(registry, name, args.mid(1));
    // Write returning E_INVALIDARG is treated as a usage error (exit 2); every other failure is
    // reported as a write failure (exit 1).
    if (written == zv::E_INVALIDARG) {
        std::fprintf(stderr, "zvdevice set-program: the command must start with a program name or an absolute path\n");
        return 2;
    }
    if (zv::Failed(written)) {
        std::fprintf(stderr, "zvdevice set-program: cannot write %s\n", qPrintable(name));
        return 1;
    }
    return 0;
}

}  // namespace zvdev
