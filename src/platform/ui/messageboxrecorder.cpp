/*
 * Records each box's owner, text, caption and style, then answers from the queue's front or with
 * the style's default answer.
 */
#include "platform/ui/messageboxrecorder.h"

namespace zv {

int MessageBoxRecorder::Show(QWidget *owner, const QString &text, const QString &caption,
                             uint32_t style)
{
    m_boxes.append(RecordedBox{owner, text, caption, style});
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return (style & 0x0F) == MB_YESNO ? IDYES : IDOK;
}

}  // namespace zv
