/*
 * Maps the device's program names to argument lists, stored as JSON arrays of strings in one
 * registry key, with fallback commands when none is set. Read and Write apply the same
 * StartsWithProgram rule, so nothing Write stores is later rejected by Read for its first
 * argument. Launcher uses Read and falls back to Defaults; List combines the two for display.
 * CommandWithDevice and CommandWithAddress fill in the placeholders by exact whole-argument match.
 */
#include "platform/launcher/programtable.h"

#include "platform/registry/registry.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace zv {

namespace {

// The REG_SZ values are read with a buffer big enough for any sensible command.
constexpr int kCommandBufferBytes = 64 * 1024;

// The folder the running program was started from; empty when it cannot be told.
QString ProgramFolder()
{
    // symLinkTarget gives an empty string when /proc/self/exe cannot be read, and the empty folder
    // then drops the side-by-side candidate.
    const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
    return exe.isEmpty() ? QString() : QFileInfo(exe).absolutePath();
}

bool IsKnown(const QString &name)
{
    // Write accepts only these four names; Read does no such check.
    return ProgramTable::Names().contains(name);
}

// A command starts with the program: a name looked up in PATH or an absolute path. A
// placeholder there would run the address (or the device folder) itself, and a
// relative path whatever the working folder holds under it.
bool StartsWithProgram(const QStringList &command)
{
    // An empty list passes, so Write treats it as removal, and a stored "[]" reads as no command,
    // letting the defaults apply.
    if (command.isEmpty())
        return true;  // no command: the default applies
    const QString &program = command.first();
    if (program.isEmpty() || program == QLatin1String(kAddressPlaceholder) ||
        program == QLatin1String(kDevicePlaceholder))
        return false;
    // For example, "xdg-open" and "/usr/bin/xdg-open" pass, while "bin/open" and "./open" fail.
    return program.startsWith(QLatin1Char('/')) || !program.contains(QLatin1Char('/'));
}

}  // namespace

QStringList ProgramTable::Names()
{
    return {QString::fromLatin1(kBrowserProgram), QString::fromLatin1(kMessagingProgram),
            QString::fromLatin1(kMailProgram), QString::fromLatin1(kCallProgram)};
}

std::vector<QStringList> ProgramTable::Defaults(const QString &name)
{
    const QString address = QString::fromLatin1(kAddressPlaceholder);
    if (name == QLatin1String(kBrowserProgram) || name == QLatin1String(kCallProgram))
        return {{QStringLiteral("xdg-open"), address}};
    if (name == QLatin1String(kMailProgram))
        return {{QStringLiteral("xdg-email"), address}, {QStringLiteral("xdg-open"), address}};
    if (name == QLatin1String(kMessagingProgram)) {
        const QStringList arguments{QStringLiteral("--device"), QString::fromLatin1(kDevicePlaceholder),
                                    QStringLiteral("messaging-app")};
        std::vector<QStringList> candidates;
        // The side-by-side zvdevice is pushed first, so it wins over one found in PATH when both
        // exist.
        const QString folder = ProgramFolder();
        if (!folder.isEmpty())
            candidates.push_back(QStringList{folder + QStringLiteral("/zvdevice")} + arguments);
        candidates.push_back(QStringList{QStringLiteral("zvdevice")} + arguments);
        return candidates;
    }
    return {};
}

Result ProgramTable::Read(Registry &registry, const QString &name, QStringList *command)
{
    command->clear();
    RegKey key;
    Result r = registry.OpenKey(Hive::LocalMachine, QString::fromLatin1(kProgramsKeyPath), &key);
    // A missing key or value is not an error: the caller gets S_OK with an empty command, meaning
    // "use the defaults".
    if (r == ERROR_FILE_NOT_FOUND_RESULT)
        return S_OK;
    if (Failed(r))
        return r;
    QString text;
    r = registry.QueryString(key, name, kCommandBufferBytes, &text);
    if (r == ERROR_FILE_NOT_FOUND_RESULT)
        return S_OK;
    if (Failed(r))
        return r;
    // Malformed JSON, an object, or any non-string element rejects the whole value, and *command
    // stays cleared, so no partial command is ever used.
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isArray())
        return E_INVALIDARG;
    QStringList parts;
    for (const QJsonValue &v : doc.array()) {
        if (!v.isString())
            return E_INVALIDARG;
        parts.append(v.toString());
    }
    if (!StartsWithProgram(parts))
        return E_INVALIDARG;
    *command = parts;
    return S_OK;
}

Result ProgramTable::Write(Registry &registry, const QString &name, const QStringList &command)
{
    if (!IsKnown(name) || !StartsWithProgram(command))
        return E_INVALIDARG;
    RegKey key;
    // Removing an entry never creates the key; a key or value that is already missing counts as
    // removed and answers S_OK.
    if (command.isEmpty()) {
        Result r = registry.OpenKey(Hive::LocalMachine, QString::fromLatin1(kProgramsKeyPath), &key);
        if (r == ERROR_FILE_NOT_FOUND_RESULT)
            return S_OK;
        if (Failed(r))
            return r;
        r = registry.DeleteValue(key, name);
        return r == ERROR_FILE_NOT_FOUND_RESULT ? S_OK : r;
    }
    Result r = registry.CreateKey(Hive::LocalMachine, QString::fromLatin1(kProgramsKeyPath), &key);
    if (Failed(r))
        return r;
    // Stored compactly, e.g. {"xdg-open","%1"} becomes ["xdg-open","%1"].
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(command)).toJson(QJsonDocument::Compact);
    return registry.SetString(key, name, QString::fromUtf8(json));
}

std::vector<ProgramCommand> ProgramTable::List(Registry &registry)
{
    std::vector<ProgramCommand> rows;
    for (const QString &name : Names()) {
        QStringList command;
        const Result r = Read(registry, name, &command);
        // A failed Read lands in the else branch with its cleared command, so an unreadable value
        // is listed as empty with isDefault false.
        if (Succeeded(r) && command.isEmpty()) {
            const std::vector<QStringList> defaults = Defaults(name);
            rows.push_back({name, defaults.empty() ? QStringList() : defaults.front(), true});
        } else {
            rows.push_back({name, command, false});
        }
    }
    return rows;
}

QStringList CommandWithDevice(const QStringList &command, const QString &devicePath)
{
    QStringList out = command;
    for (QString &arg : out) {
        // Only an argument that is exactly "%device" is replaced; "--dev=%device" stays as
        // written.
        if (arg == QLatin1String(kDevicePlaceholder))
            arg = devicePath;
    }
    return out;
}

QStringList CommandWithAddress(const QStringList &command, const QString &address)
{
    if (command.isEmpty())
        return {};
    QStringList out;
    bool placed = false;
    for (const QString &arg : command) {
        // With address "tel:1", {"p","%1","%1"} becomes {"p","tel:1","tel:1"} and {"p"} becomes
        // {"p","tel:1"}. With an empty address, {"p","%1"} becomes {"p"}.
        if (arg == QLatin1String(kAddressPlaceholder)) {
            if (!address.isEmpty())
                out.append(address);
            placed = true;
        } else {
            out.append(arg);
        }
    }
    if (!placed && !address.isEmpty())
        out.append(address);
    return out;
}

}  // namespace zv
