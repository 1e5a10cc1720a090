#pragma once
// The load thread: runs once at start-up, reads the store's folders, and reports to
// the main window with synchronous messages (MSG_LOAD_PROGRESS, MSG_LOAD_COMPLETE):
// each is handled on the user-interface thread while this thread waits.
#include <QThread>
#include <functional>
#include <string_view>

namespace zv {

/// The fault points of the load thread: its creation can be made to fail.
inline constexpr std::string_view kLoadThreadFaultPoints[] = {"LoadThread.Create"};

class LoadThread : public QThread {
    Q_OBJECT
public:
    /// `load` reads the folders (may be empty: nothing to load); `window` receives the
    /// reports and must outlive the thread.
    LoadThread(QObject *window, std::function<void(LoadThread &)> load, QObject *parent = nullptr);
    /// Sends the custom message `message` to the window and waits until it is handled.
    /// Answers false when the window's thread is this one (a misuse).
    bool SendToWindow(int message);

protected:
    void run() override;

private:
    QObject *m_window;
    std::function<void(LoadThread &)> m_load;
};

}  // namespace zv
