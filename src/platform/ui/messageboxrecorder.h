#pragma once
// A MessageBoxHost for tests: records every box and answers from a queue (IDYES for
// Yes/No questions and IDOK otherwise once the queue is empty).
#include "platform/ui/messagebox.h"

#include <QList>

class QWidget;

namespace zv {

/// One box that was shown.
struct RecordedBox {
    QWidget *owner = nullptr;  // owner window (null: none)
    QString text;              // the box text
    QString caption;           // its title ("" for none)
    uint32_t style = 0;        // style bits
};

class MessageBoxRecorder : public MessageBoxHost {
public:
    int Show(QWidget *owner, const QString &text, const QString &caption, uint32_t style) override;
    /// Queues the answer of the next box.
    void Answer(int answer) { m_answers.append(answer); }
    /// Every box shown so far, oldest first.
    const QList<RecordedBox> &Boxes() const { return m_boxes; }
    /// Forgets the boxes shown.
    void Clear() { m_boxes.clear(); }

private:
    QList<RecordedBox> m_boxes;
    QList<int> m_answers;
};

}  // namespace zv
