#pragma once
// The owner-draw handler of the Options list: every row at the dialog row height,
// drawn by DrawOptionRow.
#include <QStyledItemDelegate>

namespace zv {

class OptionList;
struct RenderContext;

class OptionRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    /// Draws `list`'s rows with `context`; both must outlive the delegate.
    OptionRowDelegate(const OptionList &list, const RenderContext &context, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const OptionList &m_list;
    const RenderContext &m_context;
};

}  // namespace zv
