#pragma once
// The rows of the Options screen in list order, owned by the screen while it is open.
// A list item's data is its row's index here.
#include "options/optionrow.h"

#include <QList>

namespace zv {

class OptionRowTable {
public:
    /// Appends `row` and answers its index.
    int Append(const OptionRow &row);
    /// Inserts `row` before `index` (0..Count), shifting the later rows up; false
    /// (nothing inserted) outside that range.
    bool Insert(int index, const OptionRow &row);
    /// Copies row `index` into `*row`: 0, or -1 with `*row` unchanged outside 0..Count-1.
    int Read(int index, OptionRow *row) const;
    /// Replaces row `index` with `row`: 0, or -1 (nothing written) outside 0..Count-1.
    int Write(int index, const OptionRow &row);
    /// Row `index`; null outside 0..Count-1.
    const OptionRow *At(int index) const;
    OptionRow *At(int index);
    int Count() const { return int(m_rows.size()); }
    /// Removes every row.
    void Clear() { m_rows.clear(); }

private:
    QList<OptionRow> m_rows;
};

}  // namespace zv
