#pragma once
// A transport for tests: records every transmission and refuses the numbers it is told to.
#include "platform/transport/messagetransport.h"

#include <QStringList>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace zvtest {

class RecordingTransport final : public zv::MessageTransport {
public:
    /// What the transport saw; shared with the test, which outlives the service's copy.
    struct Log {
        std::mutex lock;
        std::vector<std::pair<QString, QString>> calls;  // (number, text) in order
        QStringList refused;                              // numbers to fail
        bool loopsBack = true;                            // LoopsBackOwnNumber's answer
        /// The calls made so far.
        std::vector<std::pair<QString, QString>> Calls()
        {
            std::lock_guard guard(lock);
            return calls;
        }
    };

    explicit RecordingTransport(std::shared_ptr<Log> log) : m_log(std::move(log)) {}
    /// Records the call; fails with "refused: NUMBER" for a refused number.
    zv::TransmitResult Transmit(const QString &number, const QString &text) override;
    bool LoopsBackOwnNumber() const override { return m_log->loopsBack; }

private:
    std::shared_ptr<Log> m_log;
};

}  // namespace zvtest
