#include "platform/core/faultplan.h"

namespace zv {

void FaultPlan::Fail(std::string operation, Result code, int times)
{
    std::lock_guard guard(m_lock);
    m_entries[std::move(operation)] = Entry{code, 0, times};
}

void FaultPlan::FailAfter(std::string operation, int skip, Result code)
{
    std::lock_guard guard(m_lock);
    m_entries[std::move(operation)] = Entry{code, skip, 1};
}

void FaultPlan::Clear()
{
    std::lock_guard guard(m_lock);
    m_entries.clear();
}

Result FaultPlan::Check(std::string_view operation)
{
    std::lock_guard guard(m_lock);
    if (m_entries.empty())
        return S_OK;
    auto it = m_entries.find(operation);
    if (it == m_entries.end())
        return S_OK;
    Entry &entry = it->second;
    if (entry.skip > 0) {
        --entry.skip;
        return S_OK;
    }
    const Result code = entry.code;
    if (entry.times > 0 && --entry.times == 0)
        m_entries.erase(it);
    return code;
}

}  // namespace zv
