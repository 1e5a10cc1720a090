#pragma once
// The running copy's end of the hand-over channel: a local socket named per device
// that stands for "the main window of class ZorvexClass". A second launch connects,
// sends one message number and waits until the handler has run (a synchronous send).
// The socket lives in the user's private runtime folder (mode 0600 in a 0700 folder),
// and both ends check that the other runs as the same user (SO_PEERCRED), so another
// local user can neither take the name over nor send requests.
//
// Wire format, both directions: 32-bit little-endian integers. Client -> server: the
// message number; server -> client: the handler's answer. Before its message a client
// may send the launcher's activation token (the Wayland compositor lets the running
// window come forward only with it): kActivationTokenMessage, the token's length in
// bytes (at most kMaxActivationToken), then the token; it is answered 1 and kept for
// the next message's handler (TakeActivationToken).
#include "platform/core/devicefolder.h"

#include <QByteArray>
#include <QObject>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace zv {

class HandOverServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<int(int message)>;

    /// The frame that carries an activation token (not a window message number).
    static constexpr int kActivationTokenMessage = 0x5A56544B;
    /// The longest activation token taken; a longer one ends the connection.
    static constexpr int kMaxActivationToken = 4096;

    explicit HandOverServer(QObject *parent = nullptr);
    ~HandOverServer() override;

    /// Listens on the channel `name` of `device`. A stale socket left by a dead process
    /// is replaced; a live one owned by another copy makes this fail (false).
    bool Listen(const DeviceFolder &device, const QString &name, Handler handler);
    /// Stops listening and removes the socket file (clients then find nothing).
    void Close();
    /// Full path of the socket for a device and channel name; empty when there is no
    /// private runtime folder (Listen then fails).
    static QString ServerName(const DeviceFolder &device, const QString &name);
    /// True when the process at the other end of the connected `socket` runs as user
    /// `userId`; false when that cannot be learnt.
    static bool PeerRunsAs(const QLocalSocket &socket, uint userId);
    /// Connections from processes of any other user are dropped unanswered (default:
    /// this process's user).
    void AcceptOnlyUser(uint userId) { m_allowedUser = userId; }
    /// The activation token the latest client sent, handed out once; empty when none.
    QByteArray TakeActivationToken();

private:
    void OnConnection();
    void OnReadyRead(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;  // listening, or null when closed
    Handler m_handler;                  // answers one message
    uint m_allowedUser;                 // the only user id whose connections are handled
    QByteArray m_activationToken;       // sent with the request being handled, until taken
};

}  // namespace zv
