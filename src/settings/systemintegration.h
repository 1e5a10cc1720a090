#pragma once
// The two options kept in the device's system registry rather than in our settings
// key (whether the system's Messaging entry starts this program, and whether the system
// shows its notice after a message is sent), and the system's Messaging program: started
// for e-mail, and its window closed while this program holds the Messaging entry.
//
// Every change of the two keys ends with the setting-change broadcast
// (platform/registry/settingchange.h) so that the device shell reads them again; a
// failed write shows its text and does not broadcast.
//
// The command line written into the Messaging entry is "\"PATH\" /MAILLIST" with the
// program's own path, built in a buffer of 260 characters and read back by
// ShortcutPointsHere with 510 bytes. A path whose command line would not fit both (more
// than 254 characters), or that holds a double quote (it could not be quoted), is never
// written cut or broken: the takeover then shows its failure text and writes nothing.
#include <QString>

class QWidget;

namespace zv {

class Launcher;
class MessageBoxHost;
class Registry;
class WindowSystem;

/// True when value "1" of the Messaging shortcut key (read with a 510-byte buffer)
/// names this program ("zorvanetext.exe" or "Zorvane" in it). A missing key or value,
/// a value of another type or a longer one: false.
bool ShortcutPointsHere(Registry &registry);
/// False only when SMSNoSentMsg (DWORD) reads as 1; a missing key, value or a bad value
/// means the system shows its notice: true.
bool SentNoticeOn(Registry &registry);

class SystemIntegration {
public:
    /// `programPath` is this program's full file path (empty: it could not be told).
    /// Everything given must outlive this object.
    SystemIntegration(Registry &registry, MessageBoxHost &boxes, WindowSystem &windows, Launcher &launcher,
                      QString programPath);

    /// The window failure texts are shown over (null: none).
    void SetOwnerWindow(QWidget *owner) { m_owner = owner; }

    /// The command line the Messaging entry gets for `programPath`: "\"PATH\" /MAILLIST";
    /// empty when the path is empty, holds a double quote or makes a command line longer
    /// than 254 characters.
    static QString ShortcutCommandLine(const QString &programPath);

    /// Points the Messaging entry here ("1" = the command line, "0" = "ZorvexClass").
    /// Key missing: only the broadcast. A failed write (or a path that cannot be written,
    /// see above): "Error: Registry - Unable to Register", no broadcast.
    void TakeOverShortcut();
    /// Points it back ("tmail.exe", "TMAIL"), with the same failure text and broadcast.
    void RestoreShortcut();
    /// On: deletes SMSNoSentMsg when the key opens; broadcasts in every case. Off: writes
    /// SMSNoSentMsg = 1 (creating the key); the key cannot be made: only the broadcast;
    /// the write fails: "Error: Registry - Unable to Set Notify Off", no broadcast.
    void SetSentNotice(bool on);
    /// Two looks for a window of class "Inbox.MainWnd" (at once, then after 250 ms); the
    /// first found gets the close request. True when one was found and told; false
    /// without an X display (said once on standard error).
    bool CloseSystemMessaging();
    /// Starts the system Messaging program ("tmail.exe" of the program table) and, when
    /// `shortcutPointsHere`, zvmailmon from this program's folder on the same device.
    /// Failing starts are not reported; a program path longer than 1000 characters
    /// starts no monitor.
    void StartSystemMessaging(bool shortcutPointsHere);

private:
    void WriteShortcut(const QString &commandLine, const QString &windowClass);
    void Broadcast();

    Registry &m_registry;       // the device registry
    MessageBoxHost &m_boxes;    // failure texts
    WindowSystem &m_windows;    // the system Messaging window
    Launcher &m_launcher;       // starts tmail.exe and zvmailmon
    const QString m_programPath;  // this program's file
    QWidget *m_owner = nullptr; // owner of the failure boxes
};

}  // namespace zv
