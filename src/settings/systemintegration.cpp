/*
 * Reads and changes the two system-wide options the Options screen shows, which are the Messaging
 * key's shortcut and the notice after a sent message, and starts or closes the system messaging
 * program. Each change is written to the registry and then announced with a setting-change
 * broadcast. When a write fails, an exclamation box is shown over m_owner and no broadcast is
 * sent. TakeOverShortcut points the shortcut at this program with /MAILLIST, and RestoreShortcut
 * points it back at the system's own command.
 */
#include "settings/systemintegration.h"

#include "platform/launcher/launcher.h"
#include "platform/registry/messagingshortcut.h"
#include "platform/registry/programkeys.h"
#include "platform/registry/registry.h"
#include "platform/registry/settingchange.h"
#include "platform/ui/messagebox.h"
#include "platform/windows/windowclasses.h"
#include "platform/windows/windowsystem.h"
#include "resources/stringtable.h"

#include <QFileInfo>
#include <chrono>
#include <thread>

namespace zv {
namespace {

// The command line is built in 260 characters, terminator included; read back with
// 510 bytes it must keep its terminator too, so 254 characters is the most that works.
constexpr int kCommandLineLimit = 254;
constexpr int kModulePathLimit = 1000;
constexpr int kCloseRetryMs = 250;

const QString kNotifyOffFailed = QStringLiteral("Error: Registry - Unable to Set Notify Off");

}  // namespace

bool ShortcutPointsHere(Registry &registry)
{
    return ShortcutNamesThisProgram(registry);
}

bool SentNoticeOn(Registry &registry)
{
    RegKey key;
    if (Failed(registry.OpenKey(Hive::LocalMachine, QString::fromLatin1(kSentNoticeKeyPath), &key)))
        return true;
    uint32_t value = 0;
    const bool read = Succeeded(registry.QueryDword(key, QString::fromLatin1(kSentNoticeValue), &value));
    // The notice counts as on unless the value reads as exactly 1, so a missing key or value, a
    // failed read and any other number all mean on.
    return !(read && value == 1);
}

SystemIntegration::SystemIntegration(Registry &registry, MessageBoxHost &boxes, WindowSystem &windows,
                                     Launcher &launcher, QString programPath)
    : m_registry(registry), m_boxes(boxes), m_windows(windows), m_launcher(launcher),
      m_programPath(std::move(programPath))
{
}

QString SystemIntegration::ShortcutCommandLine(const QString &programPath)
{
    // A quote inside the path would end the quoted part early, so such a path is refused in the
    // same way as an empty one.
    if (programPath.isEmpty() || programPath.contains(QLatin1Char('"')))
        return {};
    const QString command = QLatin1Char('"') + programPath + QStringLiteral("\" /MAILLIST");
    // The command is the path plus 12 characters: 240 characters of path give 252, which is
    // accepted, while 243 give 255 and an empty answer.
    return command.size() > kCommandLineLimit ? QString() : command;
}

void SystemIntegration::Broadcast()
{
    BroadcastSettingChange(m_registry, SPI_SETSHORTCUTS);
}

void SystemIntegration::WriteShortcut(const QString &commandLine, const QString &windowClass)
{
    const ShortcutWrite result = ::zv::WriteShortcut(m_registry, commandLine, windowClass);
    // Only WriteFailed is reported; any other result goes on to the broadcast.
    if (result == ShortcutWrite::WriteFailed) {
        m_boxes.Show(m_owner, LoadResourceString(IDS_REGISTER_FAILED), QString(), MB_ICONEXCLAMATION);
        return;
    }
    Broadcast();
}

void SystemIntegration::TakeOverShortcut()
{
    const QString command = ShortcutCommandLine(m_programPath);
    if (command.isEmpty()) {
        // A cut or broken path would send the Messaging key to another program.
        m_boxes.Show(m_owner, LoadResourceString(IDS_REGISTER_FAILED), QString(), MB_ICONEXCLAMATION);
        return;
    }
    WriteShortcut(command, QLatin1String(kProgramWindowClass));
}

void SystemIntegration::RestoreShortcut()
{
    WriteShortcut(QString::fromLatin1(kSystemShortcutCommand), QString::fromLatin1(kSystemShortcutClass));
}

void SystemIntegration::SetSentNotice(bool on)
{
    RegKey key;
    if (on) {
        if (Succeeded(m_registry.OpenKey(Hive::LocalMachine, QString::fromLatin1(kSentNoticeKeyPath), &key)))
            m_registry.DeleteValue(key, QString::fromLatin1(kSentNoticeValue));
        Broadcast();
        return;
    }
    // The box appears only when SetDword fails. If the key cannot be created, nothing is written
    // and the code goes on to the broadcast.
    if (Succeeded(m_registry.CreateKey(Hive::LocalMachine, QString::fromLatin1(kSentNoticeKeyPath), &key)) &&
        Failed(m_registry.SetDword(key, QString::fromLatin1(kSentNoticeValue), 1))) {
        m_boxes.Show(m_owner, kNotifyOffFailed, QString(), MB_ICONEXCLAMATION);
        return;
    }
    Broadcast();
}

bool SystemIntegration::CloseSystemMessaging()
{
    // No window lookup is tried unless the window system reports a connection.
    if (!m_windows.CheckConnected("zorvanetext"))
        return false;
    // Makes two lookups 250 ms apart, and the first does not wait, so the call waits at most 250
    // ms before giving up.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(kCloseRetryMs));
        // The first window found with the messaging class gets a close request, and the result of
        // that request is returned.
        if (const WindowId window = m_windows.FindWindowByClass(QLatin1String(kMessagingWindowClass)))
            return m_windows.RequestClose(window);
    }
    return false;
}

void SystemIntegration::StartSystemMessaging(bool shortcutPointsHere)
{
    m_launcher.StartMessagingProgram();
    // The messaging program is started in every case; the monitor only when the shortcut points
    // here and the path is non-empty and at most 1000 characters long.
    if (!shortcutPointsHere || m_programPath.isEmpty() || m_programPath.size() > kModulePathLimit)
        return;
    // The monitor is looked for in the same folder as this program's file.
    const QString monitor = QFileInfo(m_programPath).absolutePath() + QStringLiteral("/zvmailmon");
    // The monitor watches the same device as we do (its marker is per device).
    m_launcher.StartProgramFile(monitor, {QStringLiteral("--device"), m_launcher.Device().Path()});
}

}  // namespace zv
