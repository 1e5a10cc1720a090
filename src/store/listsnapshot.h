#pragma once
// The stored copy of the conversation list: its rows as the user sees them and the
// selected row, in messages.db (table list_snapshot, one row), stamped with what the
// rows depend on (snapshotstamps.h).
//
// Design notes
// 1. A copy is used only when its stamp text equals the stamps of now, its checksum
//    matches its body and the body parses completely; anything else (another program
//    version or format, a damaged body, a stamp part that cannot be read) is ignored,
//    never trusted, and the start loads as it always did.
// 2. A copy is written whole, in one IMMEDIATE transaction, replacing the one before;
//    a failed write keeps the old copy, whose stamp no longer matches anyway once the
//    store changed.
// 3. The copy's own writes move no change counter: writing it never makes it stale.
// 4. One connection of its own, used under a lock: the load thread reads the store's
//    stamp before it loads, the user-interface thread reads and writes the copy.
#include "model/conversationsummary.h"
#include "store/snapshotstamps.h"

#include <QString>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace zv {

namespace mapi {
class StoreDatabase;
}

/// What the copy holds.
struct StoredList {
    std::vector<ConversationSummary> rows;  // the list's rows in display order
    int selected = -1;                      // the selected row; -1 none

    friend bool operator==(const StoredList &, const StoredList &) = default;
};

class ListSnapshot {
public:
    /// Opens messages.db at `storePath` (an existing store only). A store that cannot
    /// be opened, or only read, leaves the copy closed: Read finds nothing and Write
    /// keeps nothing.
    explicit ListSnapshot(const QString &storePath);
    ~ListSnapshot();
    ListSnapshot(const ListSnapshot &) = delete;
    ListSnapshot &operator=(const ListSnapshot &) = delete;

    /// The program part of the stamps for program version `version` (the copy's
    /// format is part of it).
    static QString ProgramStamp(const QString &version);

    /// True when the store is open for reading and writing the copy.
    bool IsOpen() const { return m_db != nullptr; }
    /// The store's stamp part now; empty when closed or unreadable.
    QString MessagesStampNow();
    /// The copy when it was made under exactly `stamps` (complete ones) and is intact;
    /// nothing otherwise (note 1).
    std::optional<StoredList> Read(const SnapshotStamps &stamps);
    /// Replaces the copy with `list` made under `stamps`; false (the old copy kept) when
    /// closed, the stamps are incomplete or the write failed.
    bool Write(const SnapshotStamps &stamps, const StoredList &list);
    /// Removes the copy; false when closed or the write failed.
    bool Forget();

private:
    std::unique_ptr<mapi::StoreDatabase> m_db;  // null when closed
    std::mutex m_lock;                          // one caller at a time on m_db
};

}  // namespace zv
