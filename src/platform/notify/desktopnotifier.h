#pragma once
// Desktop notifications through the freedesktop notification service
// (org.freedesktop.Notifications on the session D-Bus): the program shows one when a text
// arrives while its window is in the background, and the user's click on it comes back
// as activated(key).
//
// Invariants:
//  1. Show never waits on the notification service. Its only blocking calls go to the bus
//     itself (is the service there or can it be started?), each bounded by a short timeout;
//     the capabilities query, Notify and CloseNotification are asynchronous.
//  2. A notification is ours once the service's reply to Notify gave its id. Only our ids
//     are ever activated or closed: the service broadcasts its signals for every program's
//     notifications.
//  3. ActionInvoked and NotificationClosed count only when they come from the current
//     owner of the service name; another client of the bus cannot fake a click.
//  4. Ids are the service's: when the service goes away or changes hands, every id is
//     forgotten, as are its capabilities (a service that merely appears gave none yet).
//  5. Summary and body are plain text. The body goes escaped (<, >, &) when the server
//     says it reads markup in bodies ("body-markup"), and as it is otherwise. Text that cannot
//     travel on the bus (lone UTF-16 surrogates, NUL) is replaced before sending.
//
// One notification:
//
//   Show --> waiting (capabilities unknown) --> requested --reply with id--> shown
//                    |                              |                        |  \--ActionInvoked "default"--> activated(key)
//                    |                              `--error reply--> gone   `--NotificationClosed / owner change--> gone
//                    `--CloseAll--> gone (never sent)      CloseAll while requested: closed as soon as the id comes
//
//   transition                        performed by
//   Show -> waiting or requested      Show
//   waiting -> requested              OnCapabilities (SendNotify)
//   requested -> shown or gone        OnNotifyReply
//   shown -> activated(key)           OnActionInvoked
//   shown -> gone                     OnNotificationClosed, OnOwnerChanged, CloseAll
#include <QDBusConnection>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

class QDBusPendingCallWatcher;

namespace zv {

class DesktopNotifier : public QObject {
    Q_OBJECT
public:
    /// Talks to org.freedesktop.Notifications on the session bus; with no session bus every
    /// Show answers false.
    explicit DesktopNotifier(QObject *parent = nullptr);
    /// The same on `bus` (tests use a private bus); a disconnected `bus` shows nothing.
    explicit DesktopNotifier(const QDBusConnection &bus, QObject *parent = nullptr);
    ~DesktopNotifier() override;

    /// Shows a notification; `key` comes back in activated() when the user chooses it.
    /// False when there is no bus or no notification service on it (neither running nor
    /// startable): nothing is shown, nothing fails. True when the request went out; a
    /// service that then refuses it only leaves it unshown.
    bool Show(const QString &summary, const QString &body, const QString &key);
    /// Withdraws every notification this notifier showed or is showing, best effort (the
    /// requests are sent without waiting for answers).
    void CloseAll();
    /// True while the notification shown for `key` is on screen as far as we know (its id
    /// came back and no close was reported); false for unknown keys.
    bool IsShowing(const QString &key) const;
    /// The picture sent with every later notification (the program icon, as the hint
    /// "image-data"); a null image sends none.
    void SetImage(const QImage &image);

signals:
    /// The user chose the notification of `key` (the "default" action, which servers
    /// send for a click on it).
    void activated(const QString &key);

private slots:
    // QtDBus connects bus signals by signature only, hence slots.
    void OnActionInvoked(uint id, const QString &actionKey);
    void OnNotificationClosed(uint id, uint reason);

private:
    // One notification not yet requested: its texts wait for the capabilities.
    struct Request {
        QString summary;  // plain text
        QString body;     // plain text, escaped on sending when the server reads markup
        QString key;      // what activated() will carry
    };

    void Connect();
    bool ServiceAvailable() const;
    void AskCapabilities();
    void OnCapabilities(QDBusPendingCallWatcher *watcher, quint64 owners);
    void SendNotify(const Request &request);
    void OnNotifyReply(QDBusPendingCallWatcher *watcher, const QString &key, quint64 generation);
    void SendClose(uint id);
    void OnOwnerChanged(const QString &oldOwner);

    QDBusConnection m_bus;             // the session bus, or the one given
    QImage m_image;                 // sent as "image-data"; null: none
    bool m_capabilitiesKnown = false;  // a GetCapabilities reply arrived from the current owner
    bool m_capabilitiesAsked = false;  // a GetCapabilities call is on its way
    quint64 m_owners = 0;              // counts owner changes: older capability replies are stale
    bool m_bodyMarkup = true;          // the server reads markup in bodies (escape then)
    QList<Request> m_waiting;          // requests held until the capabilities are known
    QHash<uint, QString> m_shown;      // id -> key of our notifications on screen
    quint64 m_generation = 0;          // bumped by CloseAll: ids of requests sent before
                                       // it are closed as soon as they come back
};

}  // namespace zv
