#include "shell/loadthread.h"

#include "shell/mainwindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

namespace zv {

LoadThread::LoadThread(QObject *window, std::function<void(LoadThread &)> load, QObject *parent)
    : QThread(parent), m_window(window), m_load(std::move(load))
{
}

bool LoadThread::SendToWindow(int message)
{
    if (m_window->thread() == QThread::currentThread())
        return false;
    QObject *window = m_window;
    return QMetaObject::invokeMethod(
        window,
        [window, message] {
            QEvent event(static_cast<QEvent::Type>(message));
            QCoreApplication::sendEvent(window, &event);
        },
        Qt::BlockingQueuedConnection);
}

void LoadThread::run()
{
    if (m_load)
        m_load(*this);
    SendToWindow(MSG_LOAD_COMPLETE);
}

}  // namespace zv
