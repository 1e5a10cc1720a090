#pragma once
// A MessageBoxHost for failure texts that may be reported on any thread: a box asked for
// on the user-interface thread is shown at once; one asked for on another thread is
// queued to the user-interface thread and not waited for (that thread may hold the store
// the user-interface thread is waiting for).
#include "platform/ui/messagebox.h"

#include <QObject>
#include <QPointer>

namespace zv {

class PostingBoxHost final : public MessageBoxHost {
public:
    /// Shows through `target`, which must outlive this.
    explicit PostingBoxHost(MessageBoxHost &target) : m_target(target) {}
    /// The object whose thread shows the boxes (the main window); until one is given, and
    /// once it is gone, every box is shown at once on the calling thread.
    void SetContext(QObject *context) { m_context = context; }
    /// At once (answering the target's answer) on the context's thread or without a
    /// context; else queued behind earlier work of that thread, answering IDOK without
    /// waiting, and dropped when the context goes first. Meant for OK-only boxes.
    int Show(QWidget *owner, const QString &text, const QString &caption, uint32_t style) override;

private:
    MessageBoxHost &m_target;
    QPointer<QObject> m_context;
};

}  // namespace zv
