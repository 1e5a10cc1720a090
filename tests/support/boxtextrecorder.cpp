/*
 * Records the text of each box shown, in order, and answers IDOK.
 */
#include "boxtextrecorder.h"

namespace zvtest {

int BoxTextRecorder::Show(QWidget *, const QString &text, const QString &, uint32_t)
{
    m_texts << text;
    return zv::IDOK;
}

}  // namespace zvtest
