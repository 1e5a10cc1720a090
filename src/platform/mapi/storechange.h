#pragma once
// One change of the store by this session: it holds the session's lock, parks the
// running table reads, and runs one transaction; committing also wakes the advise hub
// so the change is reported at once. Leaving the scope without committing rolls back.
#include "platform/mapi/storecore.h"
#include "platform/mapi/storedatabase.h"

#include <mutex>

namespace zv::mapi {

class StoreChange {
public:
    explicit StoreChange(StoreCore &core);
    StoreChange(const StoreChange &) = delete;
    StoreChange &operator=(const StoreChange &) = delete;

    /// False when the transaction could not begin (the change must not go on).
    bool Began() const { return m_transaction.Began(); }
    /// The session's connection, inside the transaction.
    StoreDatabase &Db() { return *m_core.db; }
    /// Commits and wakes the advise hub; false (nothing kept, nothing reported) when the
    /// commit failed.
    bool Commit();

private:
    static StoreDatabase &Parked(StoreCore &core);

    std::lock_guard<std::recursive_mutex> m_guard;  // the session's lock, for the whole change
    StoreCore &m_core;
    StoreTransaction m_transaction;                 // begun after the reads were parked
};

}  // namespace zv::mapi
