/*
 * Fits and queries the dialogs' list views and edit boxes through plain Qt calls; each helper
 * stands alone and keeps no state between calls.
 */
#include "render/dialoglists.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableView>
#include <QTreeView>

namespace zv {

void FitDialogList(QAbstractItemView &list, QWidget &dialog, bool conversationScreen, int rememberedRow)
{
    list.setGeometry(dialog.contentsRect());
    // Column 0 gets the client width less the vertical scroll bar's extent, so the column leaves
    // room for that bar; views other than trees and tables keep their column widths.
    const int columnWidth = dialog.contentsRect().width() - list.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (auto *tree = qobject_cast<QTreeView *>(&list))
        tree->setColumnWidth(0, columnWidth);
    else if (auto *table = qobject_cast<QTableView *>(&list))
        table->setColumnWidth(0, columnWidth);
    QAbstractItemModel *model = list.model();
    if (!model)
        return;
    QModelIndex target = list.currentIndex();
    // The remembered row replaces the current index only on the conversation screen and only
    // inside 0..rowCount-1: rememberedRow 7 in a 5-row model falls back to the current row.
    if (conversationScreen && rememberedRow != -1 && rememberedRow >= 0 && rememberedRow < model->rowCount())
        target = model->index(rememberedRow, 0);
    if (target.isValid())
        list.scrollTo(target);
}

int SelectedRowImageIndex(const QAbstractItemView &list)
{
    const QModelIndex current = list.currentIndex();
    if (!current.isValid())
        return -1;
    // A missing or non-integer ImageIndexRole value on column 0 fails toInt and answers -1.
    const QVariant image = current.siblingAtColumn(0).data(ImageIndexRole);
    bool ok = false;
    const int index = image.toInt(&ok);
    return ok ? index : -1;
}

int CaretCharacterIndex(const QPlainTextEdit &edit)
{
    return edit.textCursor().position();
}

}  // namespace zv
