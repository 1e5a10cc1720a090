#pragma once
// Rows of the main window's lists: each row carries its item data and image index in
// the model roles of resources/controlids.h. One place for reading, adding and
// selecting rows, so every list answers "which row" the same way.
class QListView;
class QStandardItemModel;

namespace zv {

/// The list's rows when it holds our item model; null for no list or another model.
QStandardItemModel *RowsOf(QListView *list);
/// Appends a row with `itemData` and `imageIndex` (not editable).
void AppendRow(QStandardItemModel &rows, int itemData, int imageIndex);
/// Selects `row` as the only selection and current row, and scrolls it into view.
/// The row must exist.
void SelectRow(QListView &list, int row);
/// The selected row; -1 with no list, no selection model or nothing selected.
int SelectedRow(const QListView *list);
/// The row a key or command acts on: the selected row, else the current (focused) row,
/// else -1.
int SelectionMark(const QListView *list);
/// The item data of `row`; 0 when there is no such row.
int RowItemData(const QListView &list, int row);
/// The image index of `row`; 0 when there is no such row.
int RowImageIndex(const QListView &list, int row);

}  // namespace zv
