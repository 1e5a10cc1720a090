#pragma once
// The device's runner lock: exactly one messaging runner (the program's thread or
// `zvdevice messaging`) works on a device at a time. It is flock on messaging.lock in
// the device folder (mode 0600), held for the life of the object, so a runner that
// dies releases it at once. The file is never removed: removing a locked file would
// let a second runner lock a new file of the same name.
#include "platform/core/devicefolder.h"
#include "platform/core/faultplan.h"

#include <QString>

namespace zv {

class MessagingLock {
public:
    /// What taking the lock found.
    enum class State { Acquired, HeldElsewhere, Failed };

    MessagingLock() = default;
    ~MessagingLock();
    MessagingLock(const MessagingLock &) = delete;
    MessagingLock &operator=(const MessagingLock &) = delete;

    /// Takes the lock without waiting. HeldElsewhere when another runner (of any
    /// process, this one included) has it; Failed when the file cannot be opened or
    /// "Messaging.Lock" is planned to fail. Taking a lock already held is Acquired.
    State TryAcquire(const DeviceFolder &device, FaultPlan *faults = nullptr);
    /// True while this object holds the lock.
    bool Held() const { return m_fd >= 0; }
    /// Lets the lock go (nothing happens when not held).
    void Release();
    /// The lock file of a device.
    static QString Path(const DeviceFolder &device);

private:
    int m_fd = -1;  // the locked file, -1 when not held
};

}  // namespace zv
