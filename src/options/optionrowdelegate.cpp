/*
 * Paints the Options list's items by taking each item's rectangle, label rectangle, selection
 * state and table row from the OptionList and passing them to DrawOptionRow; every item gets the
 * same height.
 */
#include "options/optionrowdelegate.h"

#include "options/optionlist.h"
#include "options/optionrowpainter.h"
#include "render/rendercontext.h"

#include <QPainter>

namespace zv {

OptionRowDelegate::OptionRowDelegate(const OptionList &list, const RenderContext &context, QObject *parent)
    : QStyledItemDelegate(parent), m_list(list), m_context(context)
{
}

void OptionRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    OptionRowRequest request;
    request.rect = option.rect;
    request.labelRect = m_list.LabelRect(option.rect);
    request.index = index.row();
    request.selected = option.state.testFlag(QStyle::State_Selected);
    request.row = m_list.RowOfItem(index.row());
    // An empty icon list is passed as null, which the request treats as a list without icons.
    request.icons = m_list.Icons().isEmpty() ? nullptr : &m_list.Icons();
    DrawOptionRow(*painter, m_context, request);
}

QSize OptionRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    return QSize(option.rect.width(), m_context.metrics.dialogRowHeight);
}

}  // namespace zv
