/*
 * Paints each row of a conversation or message list by filling a row request from the view's
 * option and index and handing it to the row-drawing functions, with the item's ItemDataRole value
 * passed as itemParam. Conversation rows come from m_standIn when it is set, else from the model's
 * conversation table under its lock. Message rows all draw against the model's current
 * conversation record.
 */
#include "render/conversationrowdelegate.h"

#include "model/modeltables.h"
#include "render/conversationrows.h"
#include "layout/layoutmetrics.h"
#include "render/rendercontext.h"
#include "resources/controlids.h"
#include "settings/settings.h"

#include <QPainter>

namespace zv {
namespace {

// One conversation row, from the row of `table` at the item's index.
void DrawConversationRowOf(QPainter &painter, const RenderContext &context, const QStyleOptionViewItem &option,
                           const QModelIndex &index, int itemParam, const ConversationTable &table)
{
    ConversationRowRequest row;
    row.rect = option.rect;
    row.index = index.row();
    row.selected = option.state & QStyle::State_Selected;
    row.itemParam = itemParam;
    // A row outside the table draws with a null conversation instead of reading past the table.
    row.conversation = table.Valid(index.row()) ? &table.At(index.row()) : nullptr;
    DrawConversationRow(painter, context, row);
}

}  // namespace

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
    // With m_standIn set, the model lock is not taken at all.
    if (m_kind == ListKind::Conversations && m_standIn) {
        DrawConversationRowOf(*painter, m_context, option, index, itemParam, *m_standIn);
        return;
    }
    // The lock is held for the whole draw, covering the table read and the drawing that uses it.
    ModelLock guard(m_model.lock);
    if (m_kind == ListKind::Conversations) {
        DrawConversationRowOf(*painter, m_context, option, index, itemParam, m_model.conversations);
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
    // The index is ignored, so every row of one list reports the view's width and the same height.
    return QSize(option.rect.width(), m_context.metrics.ListRowHeight(id, m_context.S().oneLine));
}

}  // namespace zv
