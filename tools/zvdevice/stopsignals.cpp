/*
 * Blocks SIGINT and SIGTERM and receives them through a non-blocking signalfd; a socket notifier
 * on that descriptor quits the Qt application's event loop when a signal arrives.
 */
#include "stopsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <csignal>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace zvdev {

StopSignals::StopSignals()
{
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    m_fd = ::signalfd(-1, &stopSignals, SFD_CLOEXEC | SFD_NONBLOCK);
    if (m_fd < 0)
        return;
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, QCoreApplication::instance(), [this] {
        signalfd_siginfo info;
        // Reads whole records until the descriptor is empty; because it is non-blocking, the read
        // then fails instead of waiting.
        while (::read(m_fd, &info, sizeof info) == ssize_t(sizeof info)) {
        }
        // Turning the notifier off stops it from firing again while the event loop winds down.
        m_notifier->setEnabled(false);
        QCoreApplication::quit();
    });
}

StopSignals::~StopSignals()
{
    // The notifier is destroyed before the descriptor is closed, so it never watches a closed or
    // reused descriptor.
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
}

}  // namespace zvdev
