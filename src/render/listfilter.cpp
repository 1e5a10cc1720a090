#include "render/listfilter.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <utility>

namespace zv {
namespace {

bool IsEnter(const QEvent *event)
{
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

ListFilter *ListFilter::Install(QAbstractItemView &list, Variant variant, std::function<QColor()> background)
{
    auto *filter = new ListFilter(list, variant, std::move(background));
    list.installEventFilter(filter);
    list.viewport()->installEventFilter(filter);
    return filter;
}

ListFilter::ListFilter(QAbstractItemView &list, Variant variant, std::function<QColor()> background)
    : QObject(&list), m_list(list), m_viewport(list.viewport()), m_variant(variant), m_background(std::move(background))
{
}

void ListFilter::SendEnter(QObject *target)
{
    if (!target)
        return;
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
}

bool ListFilter::eventFilter(QObject *watched, QEvent *event)
{
    // The list is not asked for its viewport here: while it is being destroyed, its
    // viewport still sends events but the list is no longer a list.
    QWidget *viewport = m_viewport;
    if (watched == &m_list) {
        // Enter in a dialog's list chooses the row: the dialog gets it.
        if (m_variant == Variant::DialogList && event->type() == QEvent::KeyPress && IsEnter(event)) {
            SendEnter(m_list.parentWidget());
            return true;
        }
        return false;
    }
    if (watched != viewport)
        return false;
    switch (event->type()) {
    case QEvent::Paint: {
        const QColor colour = m_background ? m_background() : QColor();
        if (colour.isValid()) {
            QPainter painter(viewport);
            painter.fillRect(viewport->rect(), colour);
        }
        return false;  // the list then draws its rows over it
    }
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        m_pressedIndex = m_list.indexAt(mouse->position().toPoint());
        m_dragRow = m_pressedIndex.row();
        m_dragging = m_dragRow >= 0;
        m_moved = false;
        return false;
    }
    case QEvent::MouseButtonRelease: {
        m_dragRow = -1;
        m_dragging = false;
        if (!std::exchange(m_moved, false) || !m_pressedIndex.isValid())
            return false;
        // After a drag the list takes the release over the row the pen went down on:
        // lifted over another row, it would select that one.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPointF at = QRectF(m_list.visualRect(m_pressedIndex)).center();
        QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), mouse->button(),
                            mouse->buttons(), mouse->modifiers());
        QCoreApplication::sendEvent(viewport, &release);
        return true;
    }
    case QEvent::MouseMove:
        // A drag that began on a row scrolls; the list never sees it, or its own drag
        // would select row after row under the pen (also once the end is reached).
        if (!m_dragging)
            return false;
        m_moved = true;
        if (m_dragRow >= 0)
            DragTo(int(static_cast<QMouseEvent *>(event)->position().y()));
        return true;
    case QEvent::MouseButtonDblClick:
        if (m_variant == Variant::OwnTaps)
            return false;
        // A double tap is Enter, sent to the window that holds the rows.
        SendEnter(&m_list);
        return true;
    default:
        return false;
    }
}

void ListFilter::DragTo(int y)
{
    const QAbstractItemModel *model = m_list.model();
    if (!model)
        return;
    const int row = m_list.indexAt(QPoint(1, y)).row();
    if (row < 0 || row == m_dragRow)
        return;
    QScrollBar *bar = m_list.verticalScrollBar();
    const QRect remembered = m_list.visualRect(model->index(m_dragRow, 0));
    // Scroll in pixels where the view scrolls by pixels, by one row where it scrolls by rows.
    const int step = m_list.verticalScrollMode() == QAbstractItemView::ScrollPerPixel
                         ? std::max(1, remembered.height() - 6)
                         : 1;
    int limit = 0;
    if (row > m_dragRow) {
        limit = bar->maximum();
        bar->setValue(std::min(bar->value() + step, limit));
        m_dragRow = m_dragRow + 1 < model->rowCount() ? m_dragRow + 1 : -1;
    } else {
        limit = 0;
        bar->setValue(std::max(bar->value() - step, limit));
        m_dragRow = m_dragRow >= 2 ? m_dragRow - 1 : -1;
    }
    if (bar->value() == limit)
        m_dragRow = -1;
}

}  // namespace zv
