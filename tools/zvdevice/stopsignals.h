#pragma once
// SIGINT and SIGTERM as the end of the event loop, for the commands that run until they
// are stopped (contacts-sync, modem). The signals are blocked before any thread starts
// (GLib's among them), so every thread inherits the mask and only a signalfd sees them;
// a socket notifier on it quits the event loop. The signal is read off the descriptor:
// left there it would keep the descriptor readable, the notifier would fire again and
// again, and a clean-up that runs GLib's main context until nothing is pending (as
// libebook's does) would never end.
class QSocketNotifier;

#include <memory>

namespace zvdev {

class StopSignals final {
public:
    /// Blocks SIGINT and SIGTERM in the calling thread (and so in every thread it starts
    /// from here on) and watches for them; make it before any thread starts. When no
    /// descriptor can be made the signals stay blocked and IsWatching is false.
    StopSignals();
    /// Stops watching and closes the descriptor; the signals stay blocked.
    ~StopSignals();
    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    /// False when the signals cannot be watched (the command should end).
    bool IsWatching() const { return m_fd >= 0; }

private:
    int m_fd = -1;                               // the signalfd; -1 when none
    std::unique_ptr<QSocketNotifier> m_notifier;  // quits the event loop on a signal
};

}  // namespace zvdev
