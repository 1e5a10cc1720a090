/*
 * Holds the rows in a QList and hands them out by index; every method taking an index checks it
 * against the row count first.
 */
#include "options/optionrowtable.h"

namespace zv {

int OptionRowTable::Append(const OptionRow &row)
{
    m_rows.append(row);
    return Count() - 1;
}

bool OptionRowTable::Insert(int index, const OptionRow &row)
{
    // Count itself is accepted, so Insert at Count appends.
    if (index < 0 || index > Count())
        return false;
    m_rows.insert(index, row);
    return true;
}

int OptionRowTable::Read(int index, OptionRow *row) const
{
    const OptionRow *found = At(index);
    // A null destination is refused in the same way as a bad index.
    if (!found || !row)
        return -1;
    *row = *found;
    return 0;
}

int OptionRowTable::Write(int index, const OptionRow &row)
{
    OptionRow *found = At(index);
    if (!found)
        return -1;
    *found = row;
    return 0;
}

const OptionRow *OptionRowTable::At(int index) const
{
    return index >= 0 && index < Count() ? &m_rows.at(index) : nullptr;
}

OptionRow *OptionRowTable::At(int index)
{
    return index >= 0 && index < Count() ? &m_rows[index] : nullptr;
}

}  // namespace zv
