/*
 * Sends a second launch's request to the running copy over a local socket. Find connects, checks
 * that the listener runs as this user, and keeps the socket. Send and SendActivationToken frame
 * their data as little-endian 32-bit integers and pass it to Exchange. Exchange writes the frame
 * and blocks until the 4-byte answer arrives, so every call before a successful Find answers
 * false.
 */
#include "platform/instance/handoverclient.h"

#include "platform/instance/handoverserver.h"

#include <QLocalSocket>
#include <QThread>
#include <QtEndian>

#include <unistd.h>

namespace zv {

HandOverClient::HandOverClient() = default;
HandOverClient::~HandOverClient() = default;

bool HandOverClient::Find(const DeviceFolder &device, const QString &name,
                          const QList<int> &delaysMs)
{
    const QString serverName = HandOverServer::ServerName(device, name);
    // Each entry of delaysMs is one attempt: {0, 250} tries at once, then once more after 250 ms,
    // and each try waits up to a second to connect.
    for (int delay : delaysMs) {
        if (delay > 0)
            QThread::msleep(static_cast<unsigned long>(delay));
        if (serverName.isEmpty())
            return false;
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(serverName);
        // No listener answered: go on to the next attempt.
        if (!socket->waitForConnected(1000))
            continue;
        // A listener of another user is not our running copy: nothing is sent to it.
        if (!HandOverServer::PeerRunsAs(*socket, ::getuid()))
            return false;
        m_socket = std::move(socket);
        return true;
    }
    return false;
}

bool HandOverClient::Send(int message, int *answer, int timeoutMs)
{
    char bytes[4];
    qToLittleEndian<qint32>(message, bytes);
    return Exchange(QByteArray(bytes, 4), answer, timeoutMs);
}

bool HandOverClient::SendActivationToken(const QByteArray &token, int timeoutMs)
{
    if (token.isEmpty() || token.size() > HandOverServer::kMaxActivationToken)
        return false;
    char head[8];
    qToLittleEndian<qint32>(HandOverServer::kActivationTokenMessage, head);
    // Frame: tag, length, then the token's bytes, so a 10-byte token makes an 18-byte frame.
    qToLittleEndian<qint32>(qint32(token.size()), head + 4);
    int answer = 0;
    // The server answers 1 when it kept the token; any other answer counts as not taken.
    return Exchange(QByteArray(head, 8) + token, &answer, timeoutMs) && answer == 1;
}

bool HandOverClient::Exchange(const QByteArray &bytes, int *answer, int timeoutMs)
{
    if (!m_socket || m_socket->state() != QLocalSocket::ConnectedState)
        return false;
    if (m_socket->write(bytes) != bytes.size() || !m_socket->waitForBytesWritten(timeoutMs))
        return false;
    // The answer may come in pieces, and each wait may take up to timeoutMs, so the whole read can
    // outlast one timeout.
    while (m_socket->bytesAvailable() < 4) {
        if (!m_socket->waitForReadyRead(timeoutMs))
            return false;
    }
    char reply[4];
    if (m_socket->read(reply, 4) != 4)
        return false;
    if (answer)
        *answer = qFromLittleEndian<qint32>(reply);
    return true;
}

}  // namespace zv
