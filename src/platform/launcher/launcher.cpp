/*
 * Starts the device's programs. Each public call first turns its word into a URL. Launch then asks
 * CommandFor for an argument list, taken from the registry entry or else the first installed
 * default, with "%device" and then "%1" filled in. The Starter runs that list.
 */
#include "platform/launcher/launcher.h"

#include "platform/launcher/detachedprocess.h"
#include "platform/launcher/launchaddress.h"
#include "platform/launcher/programtable.h"

namespace zv {

// An empty starter falls back to DetachedProcess::Start, and a device with an empty path falls
// back to DeviceFolder::Resolve({}), so m_starter is never empty.
Launcher::Launcher(Registry &registry, Starter starter, DeviceFolder device)
    : m_registry(registry), m_starter(starter ? std::move(starter) : Starter(&DetachedProcess::Start)),
      m_device(device.Path().isEmpty() ? DeviceFolder::Resolve({}) : std::move(device))
{
}

bool Launcher::OpenWebAddress(const QString &word)
{
    const QString url = WebAddressUrl(word);
    return !url.isEmpty() && Launch(QString::fromLatin1(kBrowserProgram), url);
}

bool Launcher::OpenEmailAddress(const QString &word)
{
    const QString url = MailAddressUrl(word);
    return !url.isEmpty() && Launch(QString::fromLatin1(kMailProgram), url);
}

bool Launcher::PlaceCall(const QString &word)
{
    const QString url = CallAddressUrl(word);
    return !url.isEmpty() && Launch(QString::fromLatin1(kCallProgram), url);
}

bool Launcher::StartMessagingProgram()
{
    return Launch(QString::fromLatin1(kMessagingProgram), QString());
}

bool Launcher::StartProgramFile(const QString &path, const QStringList &arguments)
{
    // Only a path starting with "/" is handed on, so no PATH lookup can pick a different program.
    return !path.isEmpty() && path.startsWith(QLatin1Char('/')) && m_starter(QStringList{path} + arguments);
}

QStringList Launcher::CommandFor(const QString &name, const QString &address)
{
    QStringList command;
    // An unreadable entry returns an empty list here; the defaults are used only when Read
    // succeeds with no command.
    if (Failed(ProgramTable::Read(m_registry, name, &command)))
        return {};  // an unreadable entry is not replaced by a guess
    if (!command.isEmpty())
        return CommandWithAddress(CommandWithDevice(command, m_device.Path()), address);
    // Only each candidate's program is checked. For "mailto", xdg-email is chosen when it
    // resolves, else xdg-open.
    for (const QStringList &candidate : ProgramTable::Defaults(name)) {
        if (!DetachedProcess::Resolve(candidate.first()).isEmpty())
            return CommandWithAddress(CommandWithDevice(candidate, m_device.Path()), address);
    }
    return {};
}

bool Launcher::Launch(const QString &name, const QString &address)
{
    const QStringList argv = CommandFor(name, address);
    return !argv.isEmpty() && m_starter(argv);
}

}  // namespace zv
