#pragma once
// The messaging service on a thread of its own, for one device: the program runs one
// by default, and `zvdevice messaging` runs one in its own process, as the device does.
//
// Design notes
// 1. Exactly one runner works on a device at a time: the one holding the device's
//    runner lock (MessagingLock). Start tries to take it at once, so HoldsLock answers
//    right after Start; a runner that did not get it tries again each time it is woken
//    and does no work until it has it. Once taken, the lock is kept until the runner
//    ends (or its process dies, which lets it go at once).
// 2. What wakes the thread: Wake (an eventfd; a synchronisation asked for in this
//    process), a write to messages.db or its -wal file by any process (inotify on the
//    device folder; MailSyncMessages's sync_requests row is such a write), and the
//    destructor (the same eventfd, with the stop flag). After a write it looks again
//    10 and 60 ms later, as the advise hub does, since a writer's last write can come
//    just before its commit is visible. There is no periodic polling.
// 3. When it passes: once at start (whatever is already pending: a sync asked for while
//    no runner ran), after each Wake, and whenever sync_requests has a newer row than
//    when the last pass began (so a request made during a pass causes another pass).
//    Its own writes wake it too but cause no pass.
// 4. The destructor sets the stop flag (a pass stops after the message in hand), wakes
//    and joins the thread, then lets the lock go.
#include "platform/core/devicefolder.h"
#include "platform/core/faultplan.h"
#include "platform/messaging/messaginglock.h"

#include <atomic>
#include <memory>
#include <thread>

namespace zv {

class MessagingService;

class MessagingRunner {
public:
    /// Starts the thread; it works whenever it holds the device's runner lock. The
    /// device folder is made when missing; a store that cannot be opened is tried
    /// again at each wake. `faults` (may be null) must outlive the runner.
    static std::unique_ptr<MessagingRunner> Start(const DeviceFolder &device, FaultPlan *faults = nullptr);
    /// Wakes and joins the thread; releases the lock.
    ~MessagingRunner();
    MessagingRunner(const MessagingRunner &) = delete;
    MessagingRunner &operator=(const MessagingRunner &) = delete;

    /// A synchronisation was asked for in this process; never blocks.
    void Wake();
    /// Whether this runner is the device's working one.
    bool HoldsLock() const { return m_holdsLock; }

private:
    MessagingRunner(const DeviceFolder &device, FaultPlan *faults);
    void Run();
    void Pass(int64_t *seenRequest);

    DeviceFolder m_device;
    FaultPlan *m_faults;                          // planned failures; null for none
    MessagingLock m_lock;                         // taken by Start or the thread
    std::atomic<bool> m_holdsLock{false};         // m_lock is held
    std::atomic<bool> m_stop{false};              // the destructor has begun
    int m_wakeFd = -1;                            // eventfd: Wake and stop
    int m_watchFd = -1;                           // inotify on the device folder
    std::unique_ptr<MessagingService> m_service;  // used by the thread only
    std::thread m_thread;
};

}  // namespace zv
