#pragma once
// Starting the device's programs on a message's addresses: the browser on a web
// address, the mail composer on an e-mail address, the dialler on a phone number, and
// the Messaging program alone. The address goes through its safe form (launchaddress.h)
// and the command comes from the program table (programtable.h); the program is
// started detached (detachedprocess.h). Like the device's shell, nothing here shows an
// error: each call answers whether a program was started, and callers that follow the
// device's rules ignore the answer.
#include "platform/core/devicefolder.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace zv {

class Registry;

class Launcher {
public:
    /// Starts one argument list; answers whether it ran.
    using Starter = std::function<bool(const QStringList &argv)>;

    /// Commands are read from `registry` at each call (a change by `zvdevice
    /// set-program` applies at once); `starter` defaults to DetachedProcess::Start;
    /// "%device" in a command is `device`'s path (when empty, the default device's).
    explicit Launcher(Registry &registry, Starter starter = {}, DeviceFolder device = {});

    /// The browser on the word as an http(s) URL; false when the word makes no such URL
    /// (another scheme, no host) or nothing was started.
    bool OpenWebAddress(const QString &word);
    /// The mail composer on "mailto:" and the word; false when nothing was started.
    bool OpenEmailAddress(const QString &word);
    /// The dialler on "tel:" and the word; false when nothing was started.
    bool PlaceCall(const QString &word);
    /// The Messaging program alone; false when the table has no command for it.
    bool StartMessagingProgram();
    /// A program file (a full path) with `arguments`; false when it is not executable.
    bool StartProgramFile(const QString &path, const QStringList &arguments = {});
    /// The device folder "%device" stands for.
    const DeviceFolder &Device() const { return m_device; }

    /// The argument list `name` runs with `address` (the safe form already made): the
    /// registry's command, else the first default whose program is installed; empty
    /// when there is none.
    QStringList CommandFor(const QString &name, const QString &address);

private:
    bool Launch(const QString &name, const QString &address);

    Registry &m_registry;  // the device registry holding the program table
    Starter m_starter;     // starts one argument list
    DeviceFolder m_device; // what "%device" stands for
};

}  // namespace zv
