/*
 * Watches a widget's events and quits the loop at the first paint for which the predicate holds;
 * later paints are ignored.
 */
#include "paintwatch.h"

#include <QEvent>

namespace zvbench {

PaintWatch::PaintWatch(QWidget *view, std::function<bool()> shown, QEventLoop &loop)
    : m_view(view), m_shown(std::move(shown)), m_loop(loop)
{
    m_view->installEventFilter(this);
}

PaintWatch::~PaintWatch() { m_view->removeEventFilter(this); }

bool PaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_seen && watched == m_view && event->type() == QEvent::Paint && m_shown()) {
        m_seen = true;
        m_loop.quit();
    }
    // Returning false lets every paint reach the widget.
    return false;
}

}  // namespace zvbench
