/*
 * Helpers that store two ints per row in custom roles, select a single row and read back the
 * selection or row data, shared by every main-window list.
 */
#include "shell/listrows.h"

#include "resources/controlids.h"

#include <QItemSelectionModel>
#include <QListView>
#include <QStandardItemModel>

namespace zv {

QStandardItemModel *RowsOf(QListView *list)
{
    return list ? qobject_cast<QStandardItemModel *>(list->model()) : nullptr;
}

void AppendRow(QStandardItemModel &rows, int itemData, int imageIndex)
{
    auto *item = new QStandardItem;
    item->setData(itemData, ItemDataRole);
    item->setData(imageIndex, ImageIndexRole);
    item->setEditable(false);
    rows.appendRow(item);
}

void SelectRow(QListView &list, int row)
{
    const QModelIndex index = list.model()->index(row, 0);
    // ClearAndSelect makes `row` the only selected row and also the current index.
    list.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    list.scrollTo(index);
}

int SelectedRow(const QListView *list)
{
    if (!list || !list->selectionModel())
        return -1;
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

int SelectionMark(const QListView *list)
{
    const int selected = SelectedRow(list);
    // When nothing is selected, the focused current row is used, for example after a selection was
    // cleared.
    if (selected >= 0 || !list || !list->selectionModel())
        return selected;
    return list->currentIndex().isValid() ? list->currentIndex().row() : -1;
}

static int RowData(const QListView &list, int row, int role)
{
    // An invalid index returns an empty QVariant, whose toInt() is 0, so a missing row also gives
    // 0.
    if (!list.model())
        return 0;
    return list.model()->index(row, 0).data(role).toInt();
}

int RowItemData(const QListView &list, int row) { return RowData(list, row, ItemDataRole); }

int RowImageIndex(const QListView &list, int row) { return RowData(list, row, ImageIndexRole); }

}  // namespace zv
