/*
 * Keeps the store's send-failure reason per entry identifier; an empty reason removes the entry.
 */
#include "model/sendfailures.h"

namespace zv {

void SendFailures::Set(const QByteArray &entry, const QString &reason)
{
    if (reason.isEmpty())
        m_reasons.remove(entry);
    else
        m_reasons.insert(entry, reason);
}

}  // namespace zv
