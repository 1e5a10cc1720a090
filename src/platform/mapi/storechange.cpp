/*
 * Member order makes a change take the lock, park table reads, then begin the transaction. Commit
 * pokes the advise hub only after it succeeds.
 */
#include "platform/mapi/storechange.h"

#include "platform/mapi/advisehub.h"

namespace zv::mapi {

StoreDatabase &StoreChange::Parked(StoreCore &core)
{
    core.ParkStreams();
    return *core.db;
}

StoreChange::StoreChange(StoreCore &core)
    : m_guard(core.lock)
    , m_core(core)
    , m_transaction(Parked(core))
{
}

bool StoreChange::Commit()
{
    if (!m_transaction.Commit())
        return false;
    if (m_core.hub)
        m_core.hub->Poke();
    return true;
}

}  // namespace zv::mapi
