#include "contacts/contacttable.h"

#include <algorithm>

namespace zv {

uint64_t CharacterSet(QStringView text)
{
    uint64_t bits = 0;
    for (const QChar c : text)
        bits |= uint64_t{1} << (c.unicode() % 64);
    return bits;
}

int ContactTable::Append(ContactEntry entry)
{
    // At least 64 more, a quarter more for a long table: a fixed step would move every
    // entry read so far again and again (quadratic in the contacts, before the first
    // screen).
    constexpr std::size_t kGrowBy = 64;
    if (m_entries.size() == m_entries.capacity())
        m_entries.reserve(m_entries.size() + std::max(kGrowBy, m_entries.size() / 4));
    m_nameCharacters.push_back(CharacterSet(entry.firstName) | CharacterSet(entry.lastName));
    m_entries.push_back(std::move(entry));
    return Count() - 1;
}

int ContactTable::FindById(uint32_t id) const
{
    for (int i = 0; i < Count(); ++i) {
        if (At(i).id == id)
            return i;
    }
    return -1;
}

}  // namespace zv
