#pragma once
// The entry identifier of every message record made since start-up. It only grows,
// so a message's idIndex stays valid for the whole run.
//
// The bytes are kept packed in blocks rather than one allocation per identifier: a
// long history has one entry per message (100,000 and more), and a separate buffer
// with its header and its place in an array of records cost about four times the
// 20 bytes an identifier holds. Blocks never move, so growing never copies what is
// kept.
#include "model/storeentryid.h"

#include <QByteArray>
#include <cstdint>
#include <vector>

namespace zv {

class MessageIdTable {
public:
    /// Appends a copy of the identifier (kind set to 0) and answers its index.
    int Append(const QByteArray &entryId);
    /// The entry at `index`, a copy; an empty record outside the table.
    StoreEntryId Get(int index) const;
    /// True when the entry at `index` holds exactly `bytes`; false outside the table.
    bool Holds(int index, const QByteArray &bytes) const;
    /// Number of entries.
    int Count() const { return static_cast<int>(m_slots.size()); }

private:
    struct Slot {
        uint32_t block;   // index of the block in m_blocks
        uint32_t offset;  // where the identifier starts in it
        uint32_t size;    // its length in bytes
    };
    const char *Bytes(const Slot &slot) const;

    std::vector<QByteArray> m_blocks;  // the identifiers' bytes, filled one after the other
    std::vector<Slot> m_slots;         // where each entry's bytes are, by index
};

}  // namespace zv
