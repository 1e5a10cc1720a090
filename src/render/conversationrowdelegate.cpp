#include "render/conversationrowdelegate.h"

#include "model/modeltables.h"
#include "render/conversationrows.h"
#include "layout/layoutmetrics.h"
#include "render/rendercontext.h"
#include "resources/controlids.h"
#include "settings/settings.h"

#include <QPainter>

namespace zv {

ConversationRowDelegate::ConversationRowDelegate(ListKind kind, ModelTables &model, const RenderContext &context,
                                                 QObject *parent)
    : QStyledItemDelegate(parent)
    , m_kind(kind)
    , m_model(model)
    , m_context(context)
{
}

void ConversationRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    const int itemParam = index.data(ItemDataRole).toInt();
    const bool selected = option.state & QStyle::State_Selected;
    ModelLock guard(m_model.lock);
    const ConversationTable &table = m_model.conversations;
    if (m_kind == ListKind::Conversations) {
        ConversationRowRequest row;
        row.rect = option.rect;
        row.index = index.row();
        row.selected = selected;
        row.itemParam = itemParam;
        row.conversation = table.Valid(index.row()) ? &table.At(index.row()) : nullptr;
        DrawConversationRow(*painter, m_context, row);
        return;
    }
    MessageRowRequest row;
    row.rect = option.rect;
    row.index = index.row();
    row.selected = selected;
    row.itemParam = itemParam;
    row.conversation = m_model.CurrentConversationRecord();
    DrawMessageRow(*painter, m_context, row);
}

QSize ConversationRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const int id = m_kind == ListKind::Conversations ? IDC_CONVERSATION_LIST : IDC_MESSAGE_LIST;
    return QSize(option.rect.width(), m_context.metrics.ListRowHeight(id, m_context.S().oneLine));
}

}  // namespace zv
