#pragma once
// Delivers change reports to advise sinks on a thread of its own.
//
// Design notes
// 1. Every change is committed together with a row of the `changes` table (see
//    StoreDatabase), numbered by `seq`. The hub's thread reads rows past the last one it
//    delivered, with its own connection, and hands each to every sink whose store,
//    event mask and entry filter it matches, one report per OnNotify, in `seq` order.
// 2. The thread sleeps in poll() on an inotify watch of the device folder (messages.db
//    and its -wal file are written by every process that changes the store) and on an
//    eventfd that Poke and the destructor use. There is no periodic polling; after a
//    wake-up it looks twice more, 10 and 60 ms later, because a writer's last write to
//    the -wal file can come just before its commit becomes visible to readers.
// 3. A sink gets only changes committed after its Advise. Unadvise stops further
//    deliveries; a report being delivered at that moment still completes (the sink is
//    counted, so it stays alive while the hub uses it).
// 4. The hub may be destroyed on its own thread (a sink dropping the last reference to
//    the session); the thread then ends on its own instead of being joined.
#include "platform/core/result.h"
#include "platform/mapi/mapiadvisesink.h"

#include <QString>
#include <memory>
#include <thread>

namespace zv::mapi {

class AdviseHub {
public:
    /// Starts the thread; `databasePath` is messages.db, `startSeq` the newest report now.
    AdviseHub(QString databasePath, int64_t startSeq);
    ~AdviseHub();
    AdviseHub(const AdviseHub &) = delete;
    AdviseHub &operator=(const AdviseHub &) = delete;

    /// Registers `sink` (adding a reference) for changes after `fromSeq` in the store;
    /// a non-empty `entryFilter` limits reports to that object and its contents.
    /// Answers the connection number (never 0).
    uint32_t Advise(int64_t storeId, const QByteArray &entryFilter, uint32_t eventMask,
                    IMapiAdviseSink *sink, int64_t fromSeq);
    /// Ends a connection and drops its sink reference; MAPI_E_NOT_FOUND when unknown.
    Result Unadvise(uint32_t connection);
    /// Wakes the thread: a change was committed by this process.
    void Poke();

    struct State;

private:
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};

}  // namespace zv::mapi
