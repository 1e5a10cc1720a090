#pragma once
// Fault injection: every platform layer (and every program part that can fail on
// purpose) asks a FaultPlan before each operation, so a test can make any named
// operation fail with a chosen code and reach every failure text the program shows.
//
// Fault points are named "Layer.Operation": the layer that offers the point, then the
// operation's own name ("Registry.OpenKey", "Pim.Logon", "Instance.CreateMarker"; the
// message store's objects add the kind of object: "Mapi.Store.GetProps"). Each layer
// declares the names it offers as a constexpr list in its header, and a plan is made
// for the lists of the layers it serves. Planning a name that none of them offers is
// a mistake in the test that plans it (a misspelt point would never fire): the
// process stops at once with the name on stderr. So does a plan given two lists that
// share a name.
#include "platform/core/result.h"

#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>

namespace zv {

/// The fault points one layer offers.
using FaultPoints = std::span<const std::string_view>;

class FaultPlan {
public:
    /// A plan that accepts the points of `layers`; aborts when two lists share a name.
    FaultPlan(std::initializer_list<FaultPoints> layers);
    explicit FaultPlan(FaultPoints layer) : FaultPlan({layer}) {}

    /// Make `operation` fail with `code`; `times` < 0 fails it until Clear, else that
    /// often. Aborts when no layer of the plan offers `operation`.
    void Fail(std::string operation, Result code = E_FAIL, int times = -1);
    /// Make `operation` succeed `skip` more times and then fail once with `code`.
    /// Aborts when no layer of the plan offers `operation`.
    void FailAfter(std::string operation, int skip, Result code = E_FAIL);
    /// The next call of `operation` first runs `action` (on the caller's thread, with no
    /// lock of the plan held) and then goes on as planned: another process's or thread's
    /// change can be slipped in at an exact point. Aborts when no layer offers `operation`.
    void Interject(std::string operation, std::function<void()> action);
    /// Forget every planned failure and interjection.
    void Clear();
    /// The code the operation must fail with now, or S_OK; counts the call.
    Result Check(std::string_view operation);
    /// True when one of the plan's layers offers `operation`.
    bool Offers(std::string_view operation) const;

private:
    void RequireOffered(std::string_view operation) const;

    struct Entry {
        Result code = E_FAIL;  // what the operation answers when it fails
        int skip = 0;          // successful calls still to let through
        int times = -1;        // failures still to give; -1 means for ever
    };
    std::set<std::string_view> m_offered;  // every point of the plan's layers
    std::mutex m_lock;
    std::map<std::string, Entry, std::less<>> m_entries;
    std::map<std::string, std::function<void()>, std::less<>> m_interjections;
};

}  // namespace zv
