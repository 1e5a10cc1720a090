/*
 * Polls a local socket path until a still-running process accepts a connection, giving up when
 * that process exits or after 600 tries.
 */
#include "handoverprobe.h"

#include <QLocalSocket>

namespace zvtest {

bool WaitUntilListening(QProcess &first, const QString &socketPath)
{
    for (int attempt = 0; attempt < 600 && first.state() == QProcess::Running; ++attempt) {
        QLocalSocket probe;
        probe.connectToServer(socketPath);
        if (probe.waitForConnected(100))
            return true;
        // Serves as the pause between tries and returns early if the process exits, which the loop
        // condition then catches.
        first.waitForFinished(100);
    }
    return false;
}

}  // namespace zvtest
