/*
 * Runs the read-mark delay on a QBasicTimer. A start asked for while the window is inactive waits
 * in m_pending until WindowActivated(true) starts it. On expiry the timer stops first, then
 * MessageEdits is told, then the optional m_marked callback runs.
 */
#include "shell/readmarktimer.h"

#include "shell/messageedits.h"

#include <QTimerEvent>

namespace zv {

void ReadMarkTimer::Start()
{
    if (!m_windowActive) {
        m_pending = true;
        return;
    }
    m_timer.start(kReadMarkDelayMs, this);
}

void ReadMarkTimer::Stop()
{
    m_timer.stop();
    m_pending = false;
}

void ReadMarkTimer::WindowActivated(bool active)
{
    if (!active) {
        m_windowActive = false;
        return;
    }
    if (m_pending) {
        m_timer.start(kReadMarkDelayMs, this);
        m_pending = false;
    }
    m_windowActive = true;
}

void ReadMarkTimer::timerEvent(QTimerEvent *event)
{
    // Ticks of any other timer on this object go to QObject unchanged.
    if (event->timerId() != m_timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    m_timer.stop();
    m_edits.ReadMarkTimerExpired();
    if (m_marked)
        m_marked();
}

}  // namespace zv
