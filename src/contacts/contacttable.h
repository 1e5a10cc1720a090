#pragma once
// The program's copy of the contacts, in the order the database delivered them
// (sort name, case-insensitive). Filled once at start-up and only read afterwards;
// nothing sorts or reorders it.
#include "contacts/contactentry.h"

#include <QStringView>
#include <cstdint>
#include <vector>

namespace zv {

/// The code units of `text` as a set of 64 bits (unit modulo 64): a text that holds
/// another as a part holds all of its bits.
uint64_t CharacterSet(QStringView text);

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
    /// Appends at the end (growing by 64 entries, or by a quarter once longer) and
    /// answers the index.
    int Append(ContactEntry entry);
    /// CharacterSet of the first and last names of the entry at `index` (valid): a
    /// name text whose set lacks any of these bits cannot hold both names.
    uint64_t NameCharacters(int index) const { return m_nameCharacters[static_cast<std::size_t>(index)]; }
    /// Index of the first entry with `id`, scanning from the first; -1 when none.
    int FindById(uint32_t id) const;
    /// Removes every entry.
    void Clear()
    {
        m_entries.clear();
        m_nameCharacters.clear();
    }

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    std::vector<ContactEntry> m_entries;  // database order
    std::vector<uint64_t> m_nameCharacters;  // CharacterSet of each entry's two names
};

}  // namespace zv
