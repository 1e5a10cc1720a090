/*
 * Reads and writes the two values of the shell's Messaging shortcut key in the local-machine hive.
 * It also decides, by text patterns, whether a command line names this program.
 */
#include "platform/registry/messagingshortcut.h"

#include "platform/registry/programkeys.h"
#include "platform/registry/registry.h"

#include <QRegularExpression>

namespace zv {

bool NamesThisProgram(const QString &commandLine)
{
    // Plain case-sensitive substring tests; either string anywhere in the text is enough.
    if (commandLine.contains(QLatin1String("zorvanetext.exe")) || commandLine.contains(QLatin1String("Zorvane")))
        return true;
    // Installed on Linux the program file has no extension and its folder need not name
    // it ("/usr/bin/zorvanetext"): the file name itself counts, as a whole word.
    static const QRegularExpression kProgramFile(QStringLiteral("(^|[/\"])zorvanetext([\"\\s]|$)"));
    return kProgramFile.match(commandLine).hasMatch();
}

bool ShortcutNamesThisProgram(Registry &registry)
{
    RegKey key;
    // The key is only opened, so a missing key simply gives false.
    if (Failed(registry.OpenKey(Hive::LocalMachine, QString::fromLatin1(kShortcutKeyPath), &key)))
        return false;
    QString command;
    if (Failed(registry.QueryString(key, QString::fromLatin1(kShortcutCommandValue), kShortcutReadBytes, &command)))
        return false;
    return NamesThisProgram(command);
}

ShortcutWrite WriteShortcut(Registry &registry, const QString &commandLine, const QString &windowClass)
{
    RegKey key;
    if (Failed(registry.OpenKey(Hive::LocalMachine, QString::fromLatin1(kShortcutKeyPath), &key)))
        return ShortcutWrite::KeyMissing;
    // Because || short-circuits, the class value is written only after the command value has been
    // written.
    if (Failed(registry.SetString(key, QString::fromLatin1(kShortcutCommandValue), commandLine)) ||
        Failed(registry.SetString(key, QString::fromLatin1(kShortcutClassValue), windowClass)))
        return ShortcutWrite::WriteFailed;
    return ShortcutWrite::Written;
}

}  // namespace zv
