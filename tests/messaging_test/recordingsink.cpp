/*
 * Gathers advise-sink reports under one mutex: OnNotify appends each batch and wakes every waiter,
 * and WaitFor blocks on the condition variable until the test's predicate holds for the reports so
 * far or the timeout passes, then returns a copy of them all.
 */
#include "recordingsink.h"

#include <chrono>

namespace zvtest {

zv::Result RecordingSink::QueryInterface(const zv::mapi::Guid &, void **out)
{
    *out = nullptr;
    return zv::E_NOINTERFACE;
}

uint32_t RecordingSink::OnNotify(uint32_t count, const zv::mapi::Notification *notifications)
{
    std::lock_guard guard(m_lock);
    for (uint32_t i = 0; i < count; ++i)
        m_reports.push_back(notifications[i]);
    m_changed.notify_all();
    return 0;
}

std::vector<zv::mapi::Notification> RecordingSink::WaitFor(
    const std::function<bool(const std::vector<zv::mapi::Notification> &)> &done, int timeoutMs)
{
    std::unique_lock guard(m_lock);
    // A timeout also ends the wait without error, so callers must check the returned reports
    // themselves.
    m_changed.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] { return done(m_reports); });
    return m_reports;
}

std::vector<zv::mapi::Notification> RecordingSink::WaitForCount(size_t count, int timeoutMs)
{
    return WaitFor([count](const auto &reports) { return reports.size() >= count; }, timeoutMs);
}

}  // namespace zvtest
