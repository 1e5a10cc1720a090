#pragma once
// Waiting in tests for something another thread or a queued event brings about.
#include <functional>

namespace zvtest {

/// Runs the event loop until `done` answers true or `timeoutMs` passed (a hang guard,
/// never a proof: the caller checks what it waited for). Answers `done()` at the end.
bool WaitFor(const std::function<bool()> &done, int timeoutMs = 10000);

}  // namespace zvtest
