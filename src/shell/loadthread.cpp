#include "shell/loadthread.h"

#include "shell/mainwindow.h"
#include "shell/programsubsystems.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

namespace zv {

bool SendToWindowAndWait(QObject *window, int message)
{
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

LoadThread::LoadThread(QObject *window, ProgramSubsystems &program, QObject *parent)
    : QThread(parent), m_window(window), m_program(program)
{
}

void LoadThread::run()
{
    m_program.LoadFolders();
    SendToWindowAndWait(m_window, MSG_LOAD_COMPLETE);
}

}  // namespace zv
