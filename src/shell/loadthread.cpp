/*
 * Runs a load function on a worker thread, then blocks it until the window has handled the
 * load-complete event.
 */
#include "shell/loadthread.h"

#include "shell/mainwindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <utility>

namespace zv {

bool SendToWindowAndWait(QObject *window, int message)
{
    // A blocking queued call to the window's own thread would deadlock, so from that thread
    // nothing is sent.
    if (window->thread() == QThread::currentThread())
        return false;
    return QMetaObject::invokeMethod(
        window,
        [window, message] {
            QEvent event(static_cast<QEvent::Type>(message));
            QCoreApplication::sendEvent(window, &event);
        },
        Qt::BlockingQueuedConnection);
}

LoadThread::LoadThread(QObject *window, std::function<void()> load, QObject *parent)
    : QThread(parent), m_window(window), m_load(std::move(load))
{
}

void LoadThread::run()
{
    m_load();
    // The thread ends only after the window has processed MSG_LOAD_COMPLETE.
    SendToWindowAndWait(m_window, MSG_LOAD_COMPLETE);
}

}  // namespace zv
