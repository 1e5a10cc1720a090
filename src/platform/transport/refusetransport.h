#pragma once
// A network that refuses every text: the way to see failed messages in the Outbox.
#include "platform/transport/messagetransport.h"

namespace zv {

class RefuseTransport final : public MessageTransport {
public:
    /// Always fails with the reason "refused by the test network".
    TransmitResult Transmit(const QString &number, const QString &text) override;
    /// False: nothing gets through.
    bool LoopsBackOwnNumber() const override { return false; }
};

}  // namespace zv
