/*
 * Keeps case-folded names and a case-folded typed prefix, and answers the first name in list order
 * that starts with that prefix.
 */
#include "dialogs/typeahead.h"

namespace zv {

void TypeAhead::SetNames(const QStringList &names)
{
    m_folded.clear();
    m_folded.reserve(names.size());
    for (const QString &name : names)
        m_folded.append(name.toCaseFolded());
    m_typed.clear();
    m_any = false;
}

int TypeAhead::Type(const QString &text, qint64 nowMs)
{
    if (text.isEmpty())
        return -1;
    // The prefix restarts after a pause or a clock that goes backwards: keys at 0 and 900 ms
    // search "ab", and a third key at 1900 ms starts over with "c".
    if (!m_any || nowMs - m_lastMs >= kResetPauseMs || nowMs < m_lastMs)
        m_typed.clear();
    m_any = true;
    m_lastMs = nowMs;
    m_typed += text.toCaseFolded();
    for (qsizetype i = 0; i < m_folded.size(); ++i) {
        if (m_folded[i].startsWith(m_typed))
            return int(i);
    }
    return -1;
}

}  // namespace zv
