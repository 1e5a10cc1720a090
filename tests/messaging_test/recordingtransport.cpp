/*
 * Appends each call to the shared log under its lock before checking the refused list, so refused
 * calls are recorded too.
 */
#include "recordingtransport.h"

namespace zvtest {

zv::TransmitResult RecordingTransport::Transmit(const QString &number, const QString &text)
{
    std::lock_guard guard(m_log->lock);
    m_log->calls.emplace_back(number, text);
    if (m_log->refused.contains(number))
        return zv::TransmitResult{false, QStringLiteral("refused: ") + number};
    return zv::TransmitResult{true, QString()};
}

}  // namespace zvtest
