/*
 * Keeps the schedule of injected failures for one test. The constructor gathers every name the
 * layers offer. Fail, FailAfter and Interject plan failures and one-shot actions, but only for
 * those names. Check is asked by an operation before it runs: it runs any pending interjection,
 * then answers the planned code or S_OK. One mutex guards the planned maps, while the set of
 * offered names is filled only in the constructor and read without it.
 */
#include "platform/core/faultplan.h"

#include <cstdio>
#include <cstdlib>

namespace zv {

FaultPlan::FaultPlan(std::initializer_list<FaultPoints> layers)
{
    for (const FaultPoints &points : layers) {
        for (const std::string_view point : points) {
            // insert reports false in .second when the name is already in the set, which is how a
            // name shared by two lists is caught.
            if (!m_offered.insert(point).second) {
                std::fprintf(stderr, "FaultPlan: two layers offer the fault point \"%.*s\"\n",
                             int(point.size()), point.data());
                std::abort();
            }
        }
    }
}

bool FaultPlan::Offers(std::string_view operation) const
{
    return m_offered.count(operation) != 0;
}

void FaultPlan::RequireOffered(std::string_view operation) const
{
    if (Offers(operation))
        return;
    std::fprintf(stderr, "FaultPlan: no layer of this plan offers the fault point \"%.*s\"\n",
                 int(operation.size()), operation.data());
    std::abort();
}

void FaultPlan::Fail(std::string operation, Result code, int times)
{
    RequireOffered(operation);
    std::lock_guard guard(m_lock);
    // Planning the same name again replaces its entry whole, restarting its counts.
    m_entries[std::move(operation)] = Entry{code, 0, times};
}

void FaultPlan::FailAfter(std::string operation, int skip, Result code)
{
    RequireOffered(operation);
    std::lock_guard guard(m_lock);
    // A count of one failure: after `skip` successes the single failure erases the entry, so skip
    // 2 answers S_OK, S_OK, code, then S_OK for ever.
    m_entries[std::move(operation)] = Entry{code, skip, 1};
}

void FaultPlan::Interject(std::string operation, std::function<void()> action)
{
    RequireOffered(operation);
    std::lock_guard guard(m_lock);
    m_interjections[std::move(operation)] = std::move(action);
}

void FaultPlan::Clear()
{
    std::lock_guard guard(m_lock);
    m_entries.clear();
    m_interjections.clear();
}

Result FaultPlan::Check(std::string_view operation)
{
    std::function<void()> action;
    {
        std::lock_guard guard(m_lock);
        if (m_interjections.empty() && m_entries.empty())
            return S_OK;  // nothing planned: every operation of a normal run asks
        if (auto it = m_interjections.find(operation); it != m_interjections.end()) {
            // The action is moved out and erased under the lock but run only after the lock is
            // released, so it can call back into the plan (Fail, Clear) without blocking on the
            // non-recursive mutex.
            action = std::move(it->second);
            m_interjections.erase(it);
        }
    }
    if (action)
        action();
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
    // A negative count never reaches zero, so such an entry stays until Clear; a positive count is
    // spent here and the entry goes when it reaches zero, e.g. times 2 fails twice, then succeeds.
    if (entry.times > 0 && --entry.times == 0)
        m_entries.erase(it);
    return code;
}

}  // namespace zv
