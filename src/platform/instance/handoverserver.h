#pragma once
// The running copy's end of the hand-over channel: a local socket named per device
// that stands for "the main window of class ZorvexClass". A second launch connects,
// sends one message number and waits until the handler has run (a synchronous send).
// The socket lives in the user's private runtime folder (mode 0600 in a 0700 folder),
// and both ends check that the other runs as the same user (SO_PEERCRED), so another
// local user can neither take the name over nor send requests.
//
// Wire format, both directions: one 32-bit little-endian integer. Client -> server: the
// message number; server -> client: the handler's answer.
#include "platform/core/devicefolder.h"

#include <QObject>
#include <functional>

class QLocalServer;
class QLocalSocket;

namespace zv {

class HandOverServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<int(int message)>;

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

private:
    void OnConnection();
    void OnReadyRead(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;  // listening, or null when closed
    Handler m_handler;                  // answers one message
    uint m_allowedUser;                 // the only user id whose connections are handled
};

}  // namespace zv
