#pragma once
// The receiving side of the modem: every text the modem received goes into the Inbox
// once, and only then off the modem. It runs on the event loop of the thread that
// made it (the main thread of `zvdevice modem`, or a test's).
//
// Design notes
// 1. States:
//
//      no modem --ModemManager appears, or a modem with Messaging is added-->
//        LookForModem: the first modem with Messaging (or the one asked for)
//      modem --CatchUp: List, then each text as below-->  modem, listening
//      modem, listening --Added(received) / PropertiesChanged of an arriving text--> Consider
//      modem, listening --the modem is removed, or ModemManager leaves--> no modem
//
//    Signals are subscribed once, before the first List, for any object of the
//    service; those of another modem than the chosen one are ignored. A text seen both
//    in List and through Added is considered twice, which the store's record makes
//    harmless.
// 2. Consider(text): read its properties. Arriving (State receiving): wait for its
//    PropertiesChanged. Received whole: ModemInbox::Store (one transaction with its
//    record and, for a text, its created report; a data message goes to modem_data),
//    then Delete on the modem. A delivery report: ModemInbox::TakeReport (recorded on
//    the text sent, or kept), then Delete. Anything else (a text being sent, a Text or
//    State that cannot be read) is left on the modem untouched; an unreadable one is
//    logged. Each text carries the run of ModemManager and its path, which the store's
//    record keeps (modeminbox.h note 2).
// 3. A text the store did not take (busy beyond its timeout, failing) stays on the
//    modem and is tried again at the next Added and at every catch-up.
//    Nothing is deleted from the modem that is not stored: Delete follows a Store that
//    answered Stored or AlreadyStored, never Failed. A crash between the two leaves
//    the text on the modem and its record in the store; the next catch-up finds the
//    record and only deletes.
// 4. When a modem is chosen, its own number (when it knows one) becomes the device's,
//    and a synchronisation is requested, so that texts which failed for want of a modem
//    are sent by whichever messaging runner works on the device.
// 5. Every D-Bus call is synchronous with a timeout (ModemManagerClient), so a slot
//    runs to its end before the next signal is handled.
#include "platform/core/devicefolder.h"
#include "platform/modem/modeminbox.h"
#include "platform/modem/modemmanagerclient.h"
#include "platform/modem/modemsms.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <memory>

class QDBusServiceWatcher;

namespace zv::modem {

/// What the bridge did since it started.
struct BridgeCounts {
    int stored = 0;         // texts put into the Inbox
    int alreadyStored = 0;  // texts found recorded already (deleted from the modem only)
    int deleted = 0;        // texts deleted from the modem
    int data = 0;           // data messages kept in the store (never shown as texts)
    int reports = 0;        // delivery reports recorded on their text (or kept for it)
    int skipped = 0;        // texts left on the modem with a logged reason
    int considered = 0;     // texts looked at, in any way
};

class ModemBridge final : public QObject {
    Q_OBJECT
public:
    /// Works on `device` through ModemManager on `bus`; `wanted` names the modem (empty:
    /// the first with text messaging).
    ModemBridge(const DeviceFolder &device, const QDBusConnection &bus, const QString &wanted,
                QObject *parent = nullptr);
    ~ModemBridge() override;

    /// Opens the store, subscribes and looks for a modem. False, with the reason, when
    /// the store cannot be opened or the bus is not connected; no modem is not a failure.
    bool Start(QString *error);
    /// The modem in use; its path is empty while there is none.
    const ModemDescription &Modem() const { return m_modem; }
    /// What was done so far.
    const BridgeCounts &Counts() const { return m_counts; }
    /// The log: one line per skipped or troubled text and per modem change, oldest first
    /// (the last 1000).
    const QStringList &Log() const { return m_log; }

signals:
    /// A modem was chosen, or the one in use went away (Modem() tells which).
    void modemChanged();
    /// A text was considered (stored, waited for, skipped or found stored already).
    void considered(const QString &smsPath);

private slots:
    // QtDBus delivers D-Bus signals to slots named by string only.
    void OnAdded(const QDBusMessage &message);
    void OnPropertiesChanged(const QDBusMessage &message);
    void OnInterfacesAdded(const QDBusMessage &message);
    void OnInterfacesRemoved(const QDBusMessage &message);

private:
    void LookForModem();
    void DropModem(const QString &why);
    void CatchUp();
    void Consider(const QString &smsPath);
    void TakeReport(const ModemSms &report);
    void DeleteStored(const ModemSms &sms);
    void TakeOwnNumber();
    void Note(const QString &line);

    DeviceFolder m_device;
    QDBusConnection m_bus;
    ModemManagerClient m_client;
    QString m_wanted;                         // the modem asked for; empty: the first
    std::unique_ptr<ModemInbox> m_inbox;      // the store; open after Start
    QDBusServiceWatcher *m_watcher = nullptr; // ModemManager coming and going
    ModemDescription m_modem;                 // the modem in use; empty path: none
    QString m_run;                            // the run of ModemManager that serves m_modem
    QSet<QString> m_arriving;                 // texts of m_modem whose parts still come
    QSet<QString> m_unstored;                 // texts of m_modem the store did not take
    BridgeCounts m_counts;
    QStringList m_log;
};

}  // namespace zv::modem
