#pragma once
// Draws the rows of the conversation list (IDC_CONVERSATION_LIST) and of the message
// list in its list forms (IDC_MESSAGE_LIST) from the model: the list's item data is the
// row's item parameter. Rows, and the current conversation whose messages a message
// list shows, are read under the model lock while they are drawn.
#include <QStyledItemDelegate>

namespace zv {

class ConversationTable;
struct ModelTables;
struct RenderContext;

class ConversationRowDelegate : public QStyledItemDelegate {
public:
    enum class ListKind {
        Conversations,  // one row per conversation of the table
        Messages,       // one row per message of the current conversation
    };

    /// `model` and `context` must outlive the delegate.
    ConversationRowDelegate(ListKind kind, ModelTables &model, const RenderContext &context,
                            QObject *parent = nullptr);

    /// While `rows` is set (not null), the conversation rows are drawn from it, row by
    /// row, instead of from the model: the stored copy of the list shown before the load
    /// completes. It belongs to the user-interface thread, which draws; no lock is taken.
    void SetStandInRows(const ConversationTable *rows) { m_standIn = rows; }
    /// The rows set by SetStandInRows; null when the model is drawn.
    const ConversationTable *StandInRows() const { return m_standIn; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    ListKind m_kind;
    ModelTables &m_model;
    const RenderContext &m_context;
    const ConversationTable *m_standIn = nullptr;  // drawn instead of the model; null: the model
};

}  // namespace zv
