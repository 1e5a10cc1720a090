#pragma once
// The default transport: every text is taken at once, and one sent to the device's
// own number comes back into the Inbox, as a network would bring it.
#include "platform/transport/messagetransport.h"

namespace zv {

class InstantTransport final : public MessageTransport {
public:
    /// Always succeeds.
    TransmitResult Transmit(const QString &number, const QString &text) override;
    /// True.
    bool LoopsBackOwnNumber() const override { return true; }
};

}  // namespace zv
