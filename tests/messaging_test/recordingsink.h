#pragma once
// An advise sink for tests: keeps every report and lets the test wait for one.
#include "platform/mapi/mapiadvisesink.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace zvtest {

class RecordingSink final : public zv::mapi::IMapiAdviseSink {
public:
    zv::Result QueryInterface(const zv::mapi::Guid &, void **out) override;
    uint32_t AddRef() override { return ++m_refs; }
    uint32_t Release() override { return --m_refs; }  // lives on the test's stack
    uint32_t OnNotify(uint32_t count, const zv::mapi::Notification *notifications) override;

    /// Waits (at most `timeoutMs`, a hang guard) until `done` holds for the reports so
    /// far; answers the reports.
    std::vector<zv::mapi::Notification> WaitFor(
        const std::function<bool(const std::vector<zv::mapi::Notification> &)> &done, int timeoutMs = 20000);
    /// Waits until at least `count` reports came.
    std::vector<zv::mapi::Notification> WaitForCount(size_t count, int timeoutMs = 20000);

private:
    std::atomic<uint32_t> m_refs{1};
    std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<zv::mapi::Notification> m_reports;
};

}  // namespace zvtest
