#pragma once
// The state every object of one session shares: the environment, the connection to
// messages.db (used by one call at a time under `lock`) and the advise hub.
#include "platform/mapi/advisehub.h"
#include "platform/mapi/mapienvironment.h"
#include "platform/mapi/storedatabase.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>

namespace zv::mapi {

struct StoreCore {
    MapiEnvironment env;                  // device folder, fault plan, messaging hook
    std::unique_ptr<StoreDatabase> db;    // the session's connection to messages.db
    std::recursive_mutex lock;            // held by every call that uses `db` or `hub`
    std::unique_ptr<AdviseHub> hub;       // made by the first Advise
    std::map<const void *, std::function<void()>> streams;  // running table statements,
                                          // each with the call that parks it
    /// The message a contents table answered last: opening it right after (as a load
    /// does for every sent message) finds it by its row id instead of searching the
    /// entries. Only a hint: the entry and the store are checked all the same.
    struct AnsweredMessage {
        QByteArray entry;  // its entry identifier
        int64_t id = 0;    // its row in `messages`; 0 for none
    } lastAnswered;

    /// Parks every running table statement (they restart where they were at their next
    /// read), so that a write on this connection does not start from an old snapshot.
    /// Called with `lock` held, before each change.
    void ParkStreams();

    /// The planned failure for `op` on an object of `kind` (the point
    /// "Mapi.<kind>.<op>"); S_OK when none is planned.
    Result Check(std::string_view kind, std::string_view op) const;
};

using CorePtr = std::shared_ptr<StoreCore>;

}  // namespace zv::mapi
