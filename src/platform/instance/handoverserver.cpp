/*
 * Runs the listening end of the hand-over channel. Listen refuses a name a live process answers
 * on, removes a stale socket file and listens with access for this user only. OnConnection checks
 * each new connection's user, and OnReadyRead parses whole frames. Each frame either keeps an
 * activation token or passes a message number to the handler, and each gets a 4-byte answer. A
 * message frame clears the kept token after its handler returns, so TakeActivationToken sees the
 * token only while that handler runs.
 */
#include "platform/instance/handoverserver.h"

#include "platform/core/runtimefolder.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>

#include <utility>

#include <sys/socket.h>
#include <unistd.h>

namespace zv {

HandOverServer::HandOverServer(QObject *parent)
    : QObject(parent)
    , m_allowedUser(::getuid())
{
}

HandOverServer::~HandOverServer() { Close(); }

QString HandOverServer::ServerName(const DeviceFolder &device, const QString &name)
{
    const QString folder = PrivateRuntimeFolder();
    if (folder.isEmpty())
        return {};
    return folder + QLatin1Char('/') + device.ScopeName(name);
}

bool HandOverServer::PeerRunsAs(const QLocalSocket &socket, uint userId)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    const qintptr fd = socket.socketDescriptor();
    // A missing descriptor, a failed call or a short answer all count as a different user, so an
    // unknown peer is refused.
    if (fd < 0 || ::getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof peer)
        return false;
    return peer.uid == userId;
}

static bool SomeoneListens(const QString &serverName)
{
    QLocalSocket probe;
    probe.connectToServer(serverName);
    // The probe only learns whether some process accepts on the name; it is dropped at once,
    // sending nothing.
    const bool live = probe.waitForConnected(200);
    probe.abort();
    return live;
}

bool HandOverServer::Listen(const DeviceFolder &device, const QString &name, Handler handler)
{
    // Any earlier listening is dropped first, so calling Listen again moves the server to the new
    // name.
    Close();
    m_handler = std::move(handler);
    const QString serverName = ServerName(device, name);
    if (serverName.isEmpty())
        return false;
    // Listening with access options replaces an existing socket file, live or not, so
    // a live owner is asked first; only a stale file is removed.
    if (SomeoneListens(serverName))
        return false;
    // Reached only when no one answered, so removing the file does not take the name from a
    // running copy.
    QLocalServer::removeServer(serverName);
    m_server = new QLocalServer(this);
    // UserAccessOption limits the socket file to this user.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(serverName)) {
        // Close deletes the half-made server, leaving m_server null after a failure.
        Close();
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &HandOverServer::OnConnection);
    return true;
}

void HandOverServer::Close()
{
    if (!m_server)
        return;
    m_server->close();  // removes the socket file
    delete m_server;
    m_server = nullptr;
}

void HandOverServer::OnConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (!PeerRunsAs(*socket, m_allowedUser)) {
            // Another user's process: never handled, never answered.
            socket->abort();
            // deleteLater frees the socket once control is back in the event loop rather than
            // during this slot.
            socket->deleteLater();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        // The socket deletes itself when the client goes, and the readyRead lambda is disconnected
        // with it.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Bytes that came before readyRead was connected raise no signal, so they are read now.
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

QByteArray HandOverServer::TakeActivationToken() { return std::exchange(m_activationToken, {}); }

void HandOverServer::OnReadyRead(QLocalSocket *socket)
{
    // Anything that is not a whole frame is waited for; a client sends at most a token
    // and one message.
    while (socket->bytesAvailable() >= 4) {
        char head[8];
        // peek leaves the bytes in the socket, so an incomplete frame is read again on the next
        // readyRead.
        if (socket->peek(head, 4) != 4)
            return;
        const int message = qFromLittleEndian<qint32>(head);
        int answer = 0;
        if (message == kActivationTokenMessage) {
            if (socket->bytesAvailable() < 8 || socket->peek(head, 8) != 8)
                return;
            const qint32 length = qFromLittleEndian<qint32>(head + 4);
            // Neither a negative length nor one above kMaxActivationToken is sent by
            // HandOverClient, which refuses tokens longer than that.
            if (length < 0 || length > kMaxActivationToken) {
                socket->abort();  // not a client of ours
                return;
            }
            // A 10-byte token needs 18 bytes buffered before anything is taken.
            if (socket->bytesAvailable() < 8 + length)
                return;
            socket->skip(8);
            m_activationToken = socket->read(length);
            answer = 1;
        } else {
            socket->skip(4);
            // With no handler set, every message is answered 0.
            answer = m_handler ? m_handler(message) : 0;
            m_activationToken.clear();  // a token serves only the request it came with
        }
        char reply[4];
        qToLittleEndian<qint32>(answer, reply);
        // Each frame gets its own answer, so a client that sends a token and then a message reads
        // two replies, one per Exchange.
        socket->write(reply, 4);
        socket->flush();
    }
}

}  // namespace zv
