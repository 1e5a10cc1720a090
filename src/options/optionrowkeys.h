#pragma once
// What the keys do to the Options screen's rows, apart from the list widget: stepping
// over spacer rows, choices that wrap around, tick boxes that toggle. The widget
// (render/optionlist.h) calls these and redraws what they changed.
#include "options/optionrowtable.h"

namespace zv {

/// The row reached from `from` by moving `step` (+1 Down, -1 Up) one row and further
/// over spacer rows; `from` -1 with +1 starts before the first row. -1 when no row is
/// left in that direction (the selection then stays where it is).
int FindSelectableRow(const OptionRowTable &rows, int from, int step);
/// Left (-1) or Right (+1) on a choice row that is not read-only: the previous choice
/// (from the first, the last) or the next (from the last, the first). A choice outside
/// the choices goes to the last (Left) or the first (Right). False, nothing changed, for
/// other rows, read-only rows and rows without choices.
bool StepOptionChoice(OptionRow &row, int step);
/// Toggles an on/off row that is not read-only (any value but 0 counts as ticked);
/// false, nothing changed, for every other row.
bool ToggleOptionRow(OptionRow &row);

}  // namespace zv
