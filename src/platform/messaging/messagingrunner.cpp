#include "platform/messaging/messagingrunner.h"

#include "platform/messaging/messagingservice.h"

#include <QFile>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace zv {

std::unique_ptr<MessagingRunner> MessagingRunner::Start(const DeviceFolder &device, FaultPlan *faults)
{
    std::unique_ptr<MessagingRunner> runner(new MessagingRunner(device, faults));
    runner->m_thread = std::thread(&MessagingRunner::Run, runner.get());
    return runner;
}

MessagingRunner::MessagingRunner(const DeviceFolder &device, FaultPlan *faults)
    : m_device(device)
    , m_faults(faults)
{
    m_device.Ensure();
    m_wakeFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // The watch exists before the thread runs, so no request made after Start is missed.
    m_watchFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_watchFd >= 0)
        inotify_add_watch(m_watchFd, QFile::encodeName(m_device.Path()).constData(),
                          IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO);
    m_holdsLock = m_lock.TryAcquire(m_device, m_faults) == MessagingLock::State::Acquired;
}

MessagingRunner::~MessagingRunner()
{
    m_stop = true;
    Wake();
    if (m_thread.joinable())
        m_thread.join();
    m_service.reset();
    m_lock.Release();
    m_holdsLock = false;
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
    if (m_watchFd >= 0)
        ::close(m_watchFd);
}

void MessagingRunner::Wake()
{
    const uint64_t one = 1;
    if (m_wakeFd >= 0 && ::write(m_wakeFd, &one, sizeof one) < 0) {
        // the counter is full: the thread is already due to wake
    }
}

void MessagingRunner::Pass(int64_t *seenRequest)
{
    if (!m_service && MessagingService::Open(m_device, m_faults, &m_service) != S_OK)
        return;
    // Read before the pass: a request committed during it causes the next one.
    *seenRequest = m_service->LastSyncRequest();
    if (!m_holdsLock)
        m_holdsLock = m_lock.TryAcquire(m_device, m_faults) == MessagingLock::State::Acquired;
    if (m_holdsLock)
        m_service->ProcessPending(nullptr, &m_stop);
}

void MessagingRunner::Run()
{
    static constexpr int kRechecks[] = {10, 60};  // ms after a write, see note 2
    int recheck = 2;                              // index into kRechecks; 2: none due
    int64_t seenRequest = 0;
    bool due = true;                              // a pass at start, see note 3
    char buffer[4096] __attribute__((aligned(alignof(inotify_event))));
    while (!m_stop) {
        if (due) {
            due = false;
            Pass(&seenRequest);
            continue;  // look at what came meanwhile before sleeping
        }
        pollfd fds[2] = {{m_wakeFd, POLLIN, 0}, {m_watchFd, POLLIN, 0}};
        const int ready = ::poll(fds, m_watchFd >= 0 ? 2 : 1, recheck < 2 ? kRechecks[recheck] : -1);
        if (m_stop)
            break;
        if (ready > 0 && (fds[0].revents & POLLIN)) {
            uint64_t count;
            if (::read(m_wakeFd, &count, sizeof count) > 0)
                due = true;
        }
        bool look = false;
        if (ready > 0 && m_watchFd >= 0 && (fds[1].revents & POLLIN)) {
            ssize_t n;
            while ((n = ::read(m_watchFd, buffer, sizeof buffer)) > 0) {
                for (char *p = buffer; p < buffer + n;) {
                    const auto *event = reinterpret_cast<const inotify_event *>(p);
                    if (event->len > 0 && QByteArray(event->name).startsWith(DeviceFolder::kStoreFileName))
                        look = true;
                    p += sizeof(inotify_event) + event->len;
                }
            }
            if (look)
                recheck = 0;
        } else if (ready == 0) {
            ++recheck;  // a timed look
            look = true;
        }
        if (!due && look) {
            if (!m_service)
                due = true;  // the store could not be opened yet: try again now
            else if (m_service->LastSyncRequest() > seenRequest)
                due = true;
        }
    }
}

}  // namespace zv
