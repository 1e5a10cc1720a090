#pragma once
// What the messaging system hands a text to: the network (a modem), or a stand-in
// for it.
#include <QString>

namespace zv {

/// The outcome of one transmission.
struct TransmitResult {
    bool ok = false;         // the network took the text
    QString reason;          // why it did not; kept with the message in the Outbox
    QString reporter{};      // who will report the text's delivery (a modem's identity);
                             // empty when no report was asked for
    unsigned reference = 0;  // the network's reference for the text, which that report names
};

class MessageTransport {
public:
    virtual ~MessageTransport() = default;
    /// Hands `text` to the network for `number` and waits for its answer; a failure
    /// says why in words a person can read. Called on the messaging thread only.
    virtual TransmitResult Transmit(const QString &number, const QString &text) = 0;
    /// True when a text to the device's own number comes back into its Inbox through
    /// this transport's network at once; the messaging system then puts the copy there
    /// together with the move to Sent Items, so it arrives exactly once.
    virtual bool LoopsBackOwnNumber() const = 0;
};

}  // namespace zv
