#pragma once
// Fault injection: every platform layer owns a FaultPlan and asks it before each
// operation, so a test can make any named operation fail with a chosen code and
// reach every failure text the program shows.
#include "platform/core/result.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace zv {

class FaultPlan {
public:
    /// Make `operation` fail with `code`; `times` < 0 fails it until Clear, else that often.
    void Fail(std::string operation, Result code = E_FAIL, int times = -1);
    /// Make `operation` succeed `skip` more times and then fail once with `code`.
    void FailAfter(std::string operation, int skip, Result code = E_FAIL);
    /// Forget every planned failure.
    void Clear();
    /// The code the operation must fail with now, or S_OK; counts the call.
    Result Check(std::string_view operation);

private:
    struct Entry {
        Result code = E_FAIL;  // what the operation answers when it fails
        int skip = 0;          // successful calls still to let through
        int times = -1;        // failures still to give; -1 means for ever
    };
    std::mutex m_lock;
    std::map<std::string, Entry, std::less<>> m_entries;
};

}  // namespace zv
