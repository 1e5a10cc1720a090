#pragma once
// Waiting in a benchmark for the screen to show something: stops an event loop at the
// first paint of a widget after which a condition holds.
#include <QEventLoop>
#include <QObject>
#include <QWidget>
#include <functional>

namespace zvbench {

/// Stops `loop` at the first paint of `view` for which `shown` is true; paints before
/// that (other reasons, or the model not there yet) are ignored.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget *view, std::function<bool()> shown, QEventLoop &loop);
    ~PaintWatch() override;
    /// True once the paint was seen.
    bool Seen() const { return m_seen; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_view;
    std::function<bool()> m_shown;
    QEventLoop &m_loop;
    bool m_seen = false;
};

}  // namespace zvbench
