/*
 * Transport that accepts every text, answering ok with an empty reason.
 */
#include "platform/transport/instanttransport.h"

namespace zv {

TransmitResult InstantTransport::Transmit(const QString &, const QString &)
{
    return TransmitResult{true, QString()};
}

}  // namespace zv
