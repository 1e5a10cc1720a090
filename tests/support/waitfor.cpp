/*
 * Polls a condition while running the event loop in slices of at most ten milliseconds, until it
 * holds or time runs out.
 */
#include "waitfor.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace zvtest {

bool WaitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

}  // namespace zvtest
