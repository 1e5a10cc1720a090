#pragma once
// The program's copy of the contacts, in the order the database delivered them
// (sort name, case-insensitive). Filled once at start-up and only read afterwards;
// nothing sorts or reorders it.
#include "contacts/contactentry.h"

#include <vector>

namespace zv {

class ContactTable {
public:
    /// Number of entries.
    int Count() const { return static_cast<int>(m_entries.size()); }
    /// True for an index inside the table.
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    /// The entry at `index`; the index must be valid.
    const ContactEntry &At(int index) const { return m_entries[static_cast<std::size_t>(index)]; }
    /// A copy of the entry; a default entry (id 0xFFFFFFFF) outside the table.
    ContactEntry Get(int index) const { return Valid(index) ? At(index) : ContactEntry(); }
    /// Appends at the end (growing 64 entries at a time) and answers the index.
    int Append(ContactEntry entry);
    /// Index of the first entry with `id`, scanning from the first; -1 when none.
    int FindById(uint32_t id) const;
    /// Removes every entry.
    void Clear() { m_entries.clear(); }

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<ContactEntry> m_entries;  // database order
};

}  // namespace zv
