/*
 * A list view of the Options rows. Each model item stores its row's index in OptionRowTable, so
 * key presses and taps map an item back to its row. They change the row by toggling it, stepping a
 * choice, or editing text through OptionTextEditor, then repaint it. The selection moves only to
 * rows FindSelectableRow accepts, and focusing the list selects the first such row when none is
 * selected.
 */
#include "options/optionlist.h"

#include "render/colorshade.h"
#include "render/listfilter.h"
#include "render/listrow.h"
#include "options/optionrowdelegate.h"
#include "options/optionrowkeys.h"
#include "options/optionrowpainter.h"
#include "options/optiontexteditor.h"
#include "render/rendercontext.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStandardItemModel>

namespace zv {

OptionList::OptionList(OptionRowTable &rows, const RenderContext &context, QList<QPixmap> icons,
                       OptionTextEditor *editor, QWidget *parent)
    : QListView(parent), m_rows(rows), m_context(context), m_icons(std::move(icons)), m_editor(editor)
{
    // The model is parented to the list, which owns it; the delegate draws the rows from this list
    // and the context.
    m_model = new QStandardItemModel(this);
    setModel(m_model);
    setItemDelegate(new OptionRowDelegate(*this, context, this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // With no edit triggers, text editing starts only through EditRow.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFont(context.listFont);
    // The list erases its background (below the last row) in the theme's background,
    // and a drag of the pen scrolls it as every list of the program does.
    QPalette pal = palette();
    pal.setColor(QPalette::Base, ToQColor(context.Theme().backColor));
    setPalette(pal);
    ListFilter::Install(*this, ListFilter::Variant::OwnTaps,
                        [&context] { return ToQColor(context.Theme().backColor); });
}

void OptionList::ReloadRows()
{
    // Clearing drops every item and with it the selection; each new item stores its row index
    // under Qt::UserRole.
    m_model->clear();
    for (int i = 0; i < m_rows.Count(); ++i) {
        auto *item = new QStandardItem;
        item->setData(i, Qt::UserRole);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_model->appendRow(item);
    }
}

const OptionRow *OptionList::RowOfItem(int item) const
{
    if (item < 0 || item >= m_model->rowCount())
        return nullptr;
    // The item's stored index, not its position, picks the row.
    return m_rows.At(m_model->item(item)->data(Qt::UserRole).toInt());
}

OptionRow *OptionList::MutableRowOfItem(int item)
{
    if (item < 0 || item >= m_model->rowCount())
        return nullptr;
    return m_rows.At(m_model->item(item)->data(Qt::UserRole).toInt());
}

int OptionList::SelectedItem() const
{
    const QModelIndexList selected = selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    // With single selection, the first selected index is the only one; the answer is -1 when
    // nothing is selected or there is no selection model.
    return selected.isEmpty() ? -1 : selected.first().row();
}

void OptionList::SelectItem(int item, bool focus)
{
    if (item < 0 || item >= m_model->rowCount())
        return;
    const QModelIndex index = m_model->index(item, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    const OptionRow *above = RowOfItem(item - 1);
    // Scrolling to a spacer just above first keeps it visible; then the item itself is brought
    // into view.
    if (above && above->kind == OPTION_SPACER)
        scrollTo(m_model->index(item - 1, 0));
    scrollTo(index);
    viewport()->update();
    if (focus)
        setFocus();
}

void OptionList::SelectFirstSelectableRow()
{
    // The Down step from before the first row; the item and the row index agree.
    SelectItem(FindSelectableRow(m_rows, -1, 1), false);
}

int OptionList::ColumnWidth() const
{
    return std::max(0, width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent));
}

QRect OptionList::LabelRect(const QRect &rowRect) const
{
    const int iconWidth = m_icons.isEmpty() ? 0 : m_icons.first().width();
    return ListRowLabelRect(rowRect, ColumnWidth(), !m_icons.isEmpty(), iconWidth);
}

void OptionList::MoveSelection(int step)
{
    const int target = FindSelectableRow(m_rows, SelectedItem(), step);
    // A negative target means there is no selectable row in that direction, so the selection
    // stays.
    if (target < 0)
        return;
    SelectItem(target, true);
}

void OptionList::RowChanged(int item)
{
    viewport()->update(visualRect(m_model->index(item, 0)));
    viewport()->update();
}

bool OptionList::EditRow(OptionRow &row)
{
    if (!m_editor || row.kind != OPTION_TEXT_EDITED)
        return false;
    // The editor works on a copy; the row changes only when EditOptionText accepts.
    QString text = row.valueText;
    if (!m_editor->EditOptionText(&text))
        return false;
    row.valueText = text;
    return true;
}

void OptionList::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        MoveSelection(key == Qt::Key_Up ? -1 : 1);
        return;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Left, Right and Enter act on the selected row; any other key is handled in this branch and
    // returns.
    if (key != Qt::Key_Left && key != Qt::Key_Right && !enter) {
        // The soft keys and Back belong to the dialog; the rest to the list view.
        if (key == Qt::Key_F1 || key == Qt::Key_F2 || key == Qt::Key_Escape)
            event->ignore();
        else
            QListView::keyPressEvent(event);
        return;
    }
    const int item = SelectedItem();
    OptionRow *row = MutableRowOfItem(item);
    if (!row)
        return;
    bool changed = false;
    if (enter)
        changed = row->kind == OPTION_TEXT_EDITED ? EditRow(*row) : ToggleOptionRow(*row);
    else
        changed = StepOptionChoice(*row, key == Qt::Key_Left ? -1 : 1);
    if (changed)
        RowChanged(item);
    // Focus goes back to the list after the key, whether or not the row changed.
    setFocus();
}

bool OptionList::TapRow(int item, const QPoint &pos)
{
    OptionRow *row = MutableRowOfItem(item);
    if (!row)
        return false;
    const QRect rect = visualRect(m_model->index(item, 0));
    // Hit areas are worked out from the row rectangle, the label rectangle, the list font and the
    // context's metrics.
    const OptionRowPositions at =
        OptionRowPositions::For(rect, LabelRect(rect), *row, QFontMetrics(m_context.listFont), m_context.metrics);
    switch (row->kind) {
    case OPTION_ON_OFF:
        return at.tickTap.contains(pos) && ToggleOptionRow(*row);
    case OPTION_CHOICE:
        if (!at.valueArea.contains(pos))
            return false;
        // The two halves of the value area step the choice. For an area from x 100 to 199 the
        // center is 149, so a tap at 120 steps -1 and one at 160 steps +1.
        return StepOptionChoice(*row, pos.x() < at.valueArea.center().x() ? -1 : 1);
    case OPTION_TEXT_EDITED:
        return at.editTap.contains(pos) && EditRow(*row);
    default:
        return false;
    }
}

void OptionList::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QListView::mousePressEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    // Below the last row indexAt answers an invalid index, whose row is -1.
    const int item = indexAt(pos).row();
    if (item < 0)
        return;  // a tap outside every row changes nothing
    if (TapRow(item, pos))
        RowChanged(item);
    // The tapped row is selected and focused whether or not the tap changed it.
    SelectItem(item, true);
}

void OptionList::mouseMoveEvent(QMouseEvent *event)
{
    // The list's own drag would select rows (spacers too) behind the taps' back; the
    // pen's drag scrolls through the list filter instead.
    event->accept();
}

void OptionList::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double tap already came as a press of its own (a tap);
    // the list view would otherwise treat the double click as an activation.
    event->accept();
}

void OptionList::focusInEvent(QFocusEvent *event)
{
    QListView::focusInEvent(event);
    // If focus arrives with nothing selected, for example after ReloadRows, the first selectable
    // row is selected.
    if (SelectedItem() < 0)
        SelectFirstSelectableRow();
}

}  // namespace zv
