/*
 * Row-level actions behind the list's keys and taps: finding the next row that is not a spacer,
 * stepping a choice round and toggling a tick box.
 */
#include "options/optionrowkeys.h"

namespace zv {

int FindSelectableRow(const OptionRowTable &rows, int from, int step)
{
    if (step != 1 && step != -1)
        return -1;
    for (int row = from + step; row >= 0 && row < rows.Count(); row += step) {
        if (rows.At(row)->kind != OPTION_SPACER)
            return row;
    }
    return -1;
}

bool StepOptionChoice(OptionRow &row, int step)
{
    const int count = int(row.choices.size());
    if (row.kind != OPTION_CHOICE || row.readOnly || count == 0 || step == 0)
        return false;
    // Adding count - 1 steps back without a negative remainder: choice 0 of 3 with Left gives (0 +
    // 2) % 3 = 2, the last choice.
    if (row.choice < 0 || row.choice >= count)
        row.choice = step < 0 ? count - 1 : 0;
    else
        row.choice = (row.choice + (step < 0 ? count - 1 : 1)) % count;
    return true;
}

bool ToggleOptionRow(OptionRow &row)
{
    if (row.kind != OPTION_ON_OFF || row.readOnly)
        return false;
    row.checked = row.checked ? 0 : 1;
    return true;
}

}  // namespace zv
