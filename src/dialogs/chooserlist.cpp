/*
 * Implements an owner-drawn list view over a standard item model. AddRow stores each row's text,
 * image index and item data under custom roles. A private delegate paints each row by passing
 * those values, the selection state and the column width to the shared list-row drawing. The
 * delegate reads the icons, font, row height and column width back from the list, so a new inset
 * or list width shows after the next layout. Selection is single and whole-row, and the current
 * index is what the Current… getters report.
 */
#include "dialogs/chooserlist.h"

#include "render/listrow.h"
#include "render/rendercontext.h"
#include "resources/controlids.h"

#include <QPainter>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace zv {
namespace {

// Draws each row with the program's list-row drawing.
class ChooserRowDelegate : public QStyledItemDelegate {
public:
    // The list becomes the delegate's QObject parent, which needs a non-const pointer, so the
    // delegate is destroyed with the list.
    ChooserRowDelegate(const ChooserList &list, const RenderContext &context)
        : QStyledItemDelegate(const_cast<ChooserList *>(&list)), m_list(list), m_context(context)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QList<QPixmap> &icons = m_list.Icons();
        const int image = index.data(ImageIndexRole).toInt();
        const int columnWidth = ColumnWidth();
        // The first icon's width stands for every icon when the label is placed.
        const int iconWidth = icons.isEmpty() ? 0 : icons.first().width();
        ListRowRequest row;
        row.rect = option.rect;
        row.index = index.row();
        row.selected = option.state.testFlag(QStyle::State_Selected);
        row.text = index.data(Qt::DisplayRole).toString();
        row.hasImageList = !icons.isEmpty();
        // An image index outside the icon list (such as -1, or 3 with three icons) draws an empty
        // pixmap instead of indexing out of range.
        row.icon = image >= 0 && image < icons.size() ? icons[image] : QPixmap();
        row.firstColumnWidth = columnWidth;
        row.labelRect = ListRowLabelRect(option.rect, columnWidth, row.hasImageList, iconWidth);
        // Saving and restoring keeps the list font from carrying over into the painter state of
        // the rows drawn later.
        painter->save();
        painter->setFont(m_list.font());
        DrawListRow(*painter, m_context, row);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        // Every row reports the same size, which matches setUniformItemSizes in the constructor.
        return QSize(ColumnWidth(), m_list.RowHeight());
    }

private:
    int ColumnWidth() const { return m_list.ColumnWidth(); }

    const ChooserList &m_list;
    const RenderContext &m_context;
};

}  // namespace

ChooserList::ChooserList(const RenderContext &context, QList<QPixmap> icons, QWidget *parent)
    : QListView(parent), m_context(context), m_icons(std::move(icons)), m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    setItemDelegate(new ChooserRowDelegate(*this, context));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);  // every row is as tall: 5,000 contacts lay out at once
    setFont(context.listFont);
}

int ChooserList::AddRow(const QString &text, int imageIndex, int itemData)
{
    auto *item = new QStandardItem(text);
    item->setData(imageIndex, ImageIndexRole);
    item->setData(itemData, ItemDataRole);
    item->setEditable(false);
    m_model->appendRow(item);
    // appendRow puts the row last, so its index is the count less one; the first AddRow answers 0.
    return m_model->rowCount() - 1;
}

int ChooserList::Rows() const { return m_model->rowCount(); }

void ChooserList::SelectRow(int row)
{
    // An out-of-range row, including -1, leaves the current row and the selection as they were.
    if (row < 0 || row >= Rows())
        return;
    const QModelIndex index = m_model->index(row, 0);
    setCurrentIndex(index);
    // Setting the current index moves the focus; ClearAndSelect then makes this row the only
    // selected one.
    selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

int ChooserList::CurrentItemData() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.data(ItemDataRole).toInt() : -1;
}

int ChooserList::CurrentImageIndex() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.data(ImageIndexRole).toInt() : -1;
}

void ChooserList::SetColumnInset(int pixels)
{
    m_columnInset = std::max(0, pixels);
    // The delayed layout asks the delegate for its size hints again, so the rows take the new
    // column width.
    scheduleDelayedItemsLayout();
}

int ChooserList::ColumnWidth() const
{
    // The scroll bar's extent is always taken off. For example, a 240-pixel list with a 16-pixel
    // extent and an inset of 4 gives 220; a list narrower than the extent plus the inset gives 0.
    return std::max(0, width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent) - m_columnInset);
}

int ChooserList::RowHeight() const { return m_context.metrics.dialogRowHeight; }

}  // namespace zv
