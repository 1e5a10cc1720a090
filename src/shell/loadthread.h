#pragma once
// The load thread: runs once at start-up, reads the store's folders into the model
// (ProgramSubsystems::LoadFolders), and reports to the main window with synchronous
// messages (MSG_LOAD_PROGRESS, MSG_LOAD_COMPLETE): each is handled on the
// user-interface thread while this thread waits.
#include <QThread>
#include <functional>
#include <string_view>

namespace zv {

/// The fault points of the load thread: its creation can be made to fail.
inline constexpr std::string_view kLoadThreadFaultPoints[] = {"LoadThread.Create"};

/// Sends the custom message `message` to `window` and waits until its thread handled
/// it. False (nothing sent) when called on the window's own thread, which would wait
/// for itself.
bool SendToWindowAndWait(QObject *window, int message);

class LoadThread : public QThread {
    Q_OBJECT
public:
    /// Runs `load` on the thread, then sends `window` the completion; the window and what
    /// `load` works on must outlive the thread.
    LoadThread(QObject *window, std::function<void()> load, QObject *parent = nullptr);

protected:
    void run() override;

private:
    QObject *m_window;
    std::function<void()> m_load;
};

}  // namespace zv
