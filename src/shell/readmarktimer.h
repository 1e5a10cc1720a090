#pragma once
// TIMER_READ_MARK: a conversation shown for kReadMarkDelayMs is marked read. The time
// runs only while the main window is active: a start asked for while it is not waits
// for the next activation. When the time is up the timer stops and MessageEdits marks
// the conversation read.
#include <QBasicTimer>
#include <functional>
#include <utility>
#include <QObject>

namespace zv {

class MessageEdits;

inline constexpr int TIMER_READ_MARK = 1049;
inline constexpr int kReadMarkDelayMs = 2500;

class ReadMarkTimer : public QObject {
public:
    /// A timer that hands its expiry to `edits`, which outlives it.
    explicit ReadMarkTimer(MessageEdits &edits) : m_edits(edits) {}

    /// Starts the time now (again from the beginning when it runs), or at the next
    /// activation while the window is inactive.
    void Start();
    /// Stops the time and forgets a start that waits for activation.
    void Stop();
    /// Stops the time only; a start that waits for activation is kept (the window closes).
    void Halt() { m_timer.stop(); }
    bool Active() const { return m_timer.isActive(); }
    /// True while a start waits for the window to be active again.
    bool Pending() const { return m_pending; }
    /// `marked` runs after each read mark (the list may have changed); none by default.
    void OnMarked(std::function<void()> marked) { m_marked = std::move(marked); }
    /// The window was activated (true: a waiting start runs now) or deactivated.
    void WindowActivated(bool active);

protected:
    void timerEvent(QTimerEvent *event) override;

private:
    MessageEdits &m_edits;
    std::function<void()> m_marked;
    QBasicTimer m_timer;
    bool m_windowActive = true;  // while the window is active
    bool m_pending = false;      // a start asked for while inactive
};

}  // namespace zv
