#pragma once
// The running copy's end of the hand-over channel: a local socket named per device
// that stands for "the main window of class ZorvexClass". A second launch connects,
// sends one message number and waits until the handler has run (a synchronous send).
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
    /// Stops listening (clients then find nothing).
    void Close();
    /// Socket name used for a device and channel name.
    static QString ServerName(const DeviceFolder &device, const QString &name);

private:
    void OnConnection();
    void OnReadyRead(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
    Handler m_handler;
};

}  // namespace zv
