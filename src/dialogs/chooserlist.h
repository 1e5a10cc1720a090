#pragma once
// The list inside both recipient choosers: owner-drawn rows (icon and text) at the
// dialog row height, one column as wide as the list less a scroll bar, full-row
// selection, each row carrying an item data and an image index.
#include <QList>
#include <QListView>
#include <QPixmap>

class QStandardItemModel;

namespace zv {

struct RenderContext;

class ChooserList : public QListView {
    Q_OBJECT
public:
    /// An empty list drawn with `context` (which must outlive it) and `icons` indexed by
    /// image index; an image index without an icon draws none.
    ChooserList(const RenderContext &context, QList<QPixmap> icons, QWidget *parent);

    /// Appends a row; answers its index.
    int AddRow(const QString &text, int imageIndex, int itemData);
    /// Number of rows.
    int Rows() const;
    /// Selects and focuses row `row` (current, selected, scrolled into view); nothing outside the list.
    void SelectRow(int row);
    /// Item data of the current row; -1 with none.
    int CurrentItemData() const;
    /// Image index of the current row; -1 with none.
    int CurrentImageIndex() const;
    /// The row height for the context's screen.
    int RowHeight() const;
    /// The icons, by image index.
    const QList<QPixmap> &Icons() const { return m_icons; }
    /// Makes the column `pixels` narrower than the list less a scroll bar (0 at first;
    /// a negative value counts as 0).
    void SetColumnInset(int pixels);
    /// The column's width: the list's width less a scroll bar and the inset, at least 0.
    int ColumnWidth() const;

private:
    const RenderContext &m_context;
    QList<QPixmap> m_icons;
    QStandardItemModel *m_model = nullptr;
    int m_columnInset = 0;  // pixels taken off the column besides the scroll bar
};

}  // namespace zv
