#include "model/messageidtable.h"

#include <algorithm>
#include <cstring>

namespace zv {
namespace {

// Bytes per block: many identifiers each, small enough to waste little at the end.
constexpr qsizetype kIdBlockBytes = 64 * 1024;

}  // namespace

int MessageIdTable::Append(const QByteArray &entryId)
{
    const qsizetype size = entryId.size();
    if (m_blocks.empty() || m_blocks.back().size() + size > m_blocks.back().capacity()) {
        // A block of its own for an identifier longer than a block.
        QByteArray block;
        block.reserve(std::max(kIdBlockBytes, size));
        m_blocks.push_back(std::move(block));
    }
    QByteArray &block = m_blocks.back();
    const Slot slot{uint32_t(m_blocks.size() - 1), uint32_t(block.size()), uint32_t(size)};
    // Within the reserved capacity: the block's data never moves.
    block.append(entryId);
    m_slots.push_back(slot);
    return Count() - 1;
}

const char *MessageIdTable::Bytes(const Slot &slot) const
{
    return m_blocks[slot.block].constData() + slot.offset;
}

StoreEntryId MessageIdTable::Get(int index) const
{
    if (index < 0 || index >= Count())
        return StoreEntryId();
    const Slot &slot = m_slots[size_t(index)];
    return StoreEntryId{QByteArray(Bytes(slot), qsizetype(slot.size)), 0};
}

bool MessageIdTable::Holds(int index, const QByteArray &bytes) const
{
    if (index < 0 || index >= Count())
        return false;
    const Slot &slot = m_slots[size_t(index)];
    return qsizetype(slot.size) == bytes.size() && std::memcmp(Bytes(slot), bytes.constData(), slot.size) == 0;
}

}  // namespace zv
