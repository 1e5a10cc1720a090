/*
 * Transport that fails every text with one fixed reason and no delivery report.
 */
#include "platform/transport/refusetransport.h"

namespace zv {

TransmitResult RefuseTransport::Transmit(const QString &, const QString &)
{
    return TransmitResult{false, QStringLiteral("refused by the test network")};
}

}  // namespace zv
