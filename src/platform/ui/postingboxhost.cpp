/*
 * Shows a box directly on the context's thread or without a context; from any other thread it
 * posts a by-value copy of the call to that thread and answers IDOK at once.
 */
#include "platform/ui/postingboxhost.h"

#include <QMetaObject>
#include <QThread>

namespace zv {

int PostingBoxHost::Show(QWidget *owner, const QString &text, const QString &caption, uint32_t style)
{
    QObject *context = m_context.data();
    if (!context || QThread::currentThread() == context->thread())
        return m_target.Show(owner, text, caption, style);
    QMetaObject::invokeMethod(
        context, [this, owner, text, caption, style] { m_target.Show(owner, text, caption, style); },
        Qt::QueuedConnection);
    return IDOK;
}

}  // namespace zv
