#pragma once
// The second launch's end of the hand-over channel (see HandOverServer).
#include "platform/core/devicefolder.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QLocalSocket;

namespace zv {

class HandOverClient {
public:
    HandOverClient();
    ~HandOverClient();

    /// Looks for the running copy: at most `attempts` connection tries, waiting `delaysMs`
    /// before each (0 and 250 ms for the program). False when nobody answers, or when
    /// the listener runs as another user.
    bool Find(const DeviceFolder &device, const QString &name, const QList<int> &delaysMs);
    /// Sends `message` and waits (up to `timeoutMs`) until the running copy has handled it.
    /// False when not connected, the copy went away or it did not answer in time.
    bool Send(int message, int *answer = nullptr, int timeoutMs = 5000);
    /// Sends the launcher's activation token ahead of the message, so that the running
    /// copy may come forward on Wayland. False when not connected, the token is empty or
    /// too long, or it was not taken in time.
    bool SendActivationToken(const QByteArray &token, int timeoutMs = 5000);

private:
    /// Writes `bytes` and reads the 32-bit answer; false as for Send.
    bool Exchange(const QByteArray &bytes, int *answer, int timeoutMs);

    std::unique_ptr<QLocalSocket> m_socket;
};

}  // namespace zv
