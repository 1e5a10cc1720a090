#pragma once
// The Options screen's list: one owner-drawn row per OptionRow, the row's index as the
// item's data, and the list's own handling of the keys and taps.
//
// Keys: Up and Down move the selection over spacer rows and stop at the ends; Left and
// Right step a choice row's choice round; Return toggles an on/off row or edits a text
// row (kind 7) through the OptionTextEditor. Taps: on an on/off row's box toggles, on a
// choice row's value area steps back (left half) or on (right half), on a text row's
// edit button edits; the tapped row is then selected; dragging the pen scrolls. A double
// tap is two taps. Every change goes into the row
// of the table, never into a setting. Other keys (the soft keys, Back) go to the dialog.
#include "options/optionrowtable.h"

#include <QList>
#include <QListView>
#include <QPixmap>

class QStandardItemModel;

namespace zv {

class OptionTextEditor;
struct RenderContext;

class OptionList : public QListView {
    Q_OBJECT
public:
    /// A list over `rows`, drawn with `context` and `icons` (the icon list, by index;
    /// empty: the list has none), editing text rows with `editor` (null: they are not
    /// edited). `rows`, `context` and `editor` must outlive the list.
    OptionList(OptionRowTable &rows, const RenderContext &context, QList<QPixmap> icons, OptionTextEditor *editor,
               QWidget *parent);

    /// Makes one item per row of the table (item data = row index), none selected.
    void ReloadRows();
    /// The table row shown by list item `item`; null outside the list.
    const OptionRow *RowOfItem(int item) const;
    /// The selected item; -1 with none.
    int SelectedItem() const;
    /// Selects item `item` (selection and current), scrolls it into view, and the spacer
    /// above it too when there is one; gives the list the focus when `focus`. Nothing
    /// outside the list.
    void SelectItem(int item, bool focus);
    /// Selects the first selectable row without giving the focus (nothing when none).
    void SelectFirstSelectableRow();
    /// The icon list.
    const QList<QPixmap> &Icons() const { return m_icons; }
    /// The width of the list's one column: the list's width less a vertical scroll bar's.
    int ColumnWidth() const;
    /// The label part of the row drawn at `rowRect`: after the icon when there is an
    /// icon list, up to the column's right edge.
    QRect LabelRect(const QRect &rowRect) const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    /// Up (-1) or Down (+1) from the selected row.
    void MoveSelection(int step);
    /// Acts on a tap at `pos` over item `item`; true when the row changed.
    bool TapRow(int item, const QPoint &pos);
    /// Edits the text row `row` through the editor; true when its text was replaced.
    bool EditRow(OptionRow &row);
    /// Redraws item `item` after its row changed.
    void RowChanged(int item);
    /// The table row of item `item`, for changing; null outside the list.
    OptionRow *MutableRowOfItem(int item);

    OptionRowTable &m_rows;                // the rows shown; the keys and taps change them
    const RenderContext &m_context;        // theme, list font and screen class
    QList<QPixmap> m_icons;                // the icon list, by icon index
    OptionTextEditor *m_editor = nullptr;  // edits text rows; null: they are not edited
    QStandardItemModel *m_model = nullptr; // one item per row, the row index as its data
};

}  // namespace zv
