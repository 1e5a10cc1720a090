/*
 * Turns SIGTERM and SIGINT into the Qt signal `received`. The constructor claims the process-wide
 * slot, opens a non-blocking pipe and installs one handler for both signals. The handler writes
 * the signal number as a single byte, and OnReadable drains the pipe on the event loop. The
 * destructor puts back the previous handlers before closing the pipe.
 */
#include "platform/instance/terminationsignal.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace zv {
namespace {

std::atomic<bool> g_taken{false};  // one object owns the handlers
int g_pipe[2] = {-1, -1};          // written by the handler, read by the notifier
struct sigaction g_previousTerm {};
struct sigaction g_previousInt {};

extern "C" void OnTerminationSignal(int signalNumber)
{
    // errno is restored so the interrupted code never sees the write's error; because the pipe is
    // non-blocking, a full pipe drops the byte rather than stalling the handler.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

TerminationSignal::TerminationSignal(QObject *parent)
    : QObject(parent)
{
    bool expected = false;
    // Only the first object wins the exchange; later ones keep m_notifier null, so IsInstalled
    // reports false for them.
    if (!g_taken.compare_exchange_strong(expected, true))
        return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_taken = false;
        return;
    }
    struct sigaction action {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, &g_previousTerm);
    ::sigaction(SIGINT, &action, &g_previousInt);
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignal::OnReadable);
}

TerminationSignal::~TerminationSignal()
{
    // Restoring the handlers before closing the pipe keeps a late signal from writing into a
    // closed or reused descriptor.
    if (!m_notifier)
        return;
    ::sigaction(SIGTERM, &g_previousTerm, nullptr);
    ::sigaction(SIGINT, &g_previousInt, nullptr);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
    g_taken = false;
}

void TerminationSignal::OnReadable()
{
    unsigned char byte = 0;
    while (::read(g_pipe[0], &byte, 1) == 1)
        emit received(int(byte));
}

}  // namespace zv
