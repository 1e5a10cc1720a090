#pragma once
// A virtual X server (Xvfb) of the test's own, on a display number the server picks
// itself (-displayfd), so tests never fight over a fixed display. Stopped when the
// object goes.
#include <QByteArray>
#include <sys/types.h>

namespace zvtest {

class PrivateXServer {
public:
    PrivateXServer() = default;
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer &) = delete;
    PrivateXServer &operator=(const PrivateXServer &) = delete;

    /// True when Xvfb is installed (tests skip without it).
    static bool Installed();
    /// Starts the server and waits (up to 20 s) until it has said its display number.
    bool Start();
    /// ":N" once started; empty before.
    QByteArray Display() const { return m_display; }

private:
    pid_t m_pid = -1;        // the server's process, -1 when not running
    QByteArray m_display;    // its display name
};

}  // namespace zvtest
