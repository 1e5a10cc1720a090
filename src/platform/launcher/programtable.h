#pragma once
// The device's programs as Linux commands. The device started its browser, its
// Messaging program and its dialler by name; here each name maps to an argument list
// kept in the device registry (HKEY_LOCAL_MACHINE\Software\Zorvane\Device\Programs, one
// REG_SZ value per name holding a JSON array of strings), with defaults for what is not
// set. In a command, an argument "%1" is replaced by the address handed over (an
// address is appended when no argument says where) and an argument "%device" by the
// device folder's path; every other argument is taken as written. The first argument
// is the program: a name looked up in PATH or an absolute path, never a placeholder or
// a relative path. Commands are never run through a shell.
//
// The Messaging program's default is the device's own stand-in, `zvdevice --device
// %device messaging-app`: zvdevice is looked for next to the running program first
// (an installation keeps them together), then in PATH.
#include "platform/core/result.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace zv {

class Registry;

/// The names the table knows: the browser, the Messaging program started alone, the
/// mail composer given a mailto: address, and the voice-call request given a tel: address.
inline constexpr const char *kBrowserProgram = "iexplore.exe";
inline constexpr const char *kMessagingProgram = "tmail.exe";
inline constexpr const char *kMailProgram = "mailto";
inline constexpr const char *kCallProgram = "tel";

inline constexpr const char *kProgramsKeyPath = "Software\\Zorvane\\Device\\Programs";
/// The argument replaced by the address handed over.
inline constexpr const char *kAddressPlaceholder = "%1";
/// The argument replaced by the device folder's path.
inline constexpr const char *kDevicePlaceholder = "%device";

struct ProgramCommand {
    QString name;         // one of the names above
    QStringList command;  // the argument list; empty: nothing is started
    bool isDefault;       // true when the registry holds no command for the name
};

class ProgramTable {
public:
    /// The known names, in a fixed order.
    static QStringList Names();
    /// The default commands for a name; several candidates are tried in order (the first
    /// whose program is installed runs). Empty for an unknown name or one with none.
    static std::vector<QStringList> Defaults(const QString &name);

    /// The command set for `name` in the registry; empty (and S_OK) when none is set.
    /// A value that is not a JSON array of strings, or whose first string is not a
    /// program (above), is answered as E_INVALIDARG.
    static Result Read(Registry &registry, const QString &name, QStringList *command);
    /// Sets `name`'s command; an empty command removes the entry (the default applies
    /// again). E_INVALIDARG (nothing written) for an unknown name or a command that does
    /// not start with a program (above).
    static Result Write(Registry &registry, const QString &name, const QStringList &command);
    /// Every known name with the command that applies to it (for `zvdevice programs`);
    /// a default entry shows its first candidate. An unreadable value shows as empty.
    static std::vector<ProgramCommand> List(Registry &registry);
};

/// The argument list with every "%device" argument replaced by `devicePath`.
QStringList CommandWithDevice(const QStringList &command, const QString &devicePath);
/// The argument list with every "%1" argument replaced by `address` (appended when
/// none is there); with no address the "%1" arguments are left out. An empty command
/// stays empty.
QStringList CommandWithAddress(const QStringList &command, const QString &address);

}  // namespace zv
