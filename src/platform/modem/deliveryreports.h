#pragma once
// Delivery reports: which sent text a modem's status report is about, and recording
// what it said on that text (the store's `deliveries`, read through
// platform/mapi/deliveryrecord.h).
//
// Design notes
// 1. A text sent through a modem that asked for a report gets a row of `deliveries` for
//    its recipient: the modem's identity, the message reference the network gave it
//    (0-255, so references come round again) and when it went (ExpectReport, by the
//    messaging system once the modem took the text).
// 2. A status report names the modem, that reference and the recipient's number. It
//    belongs to the newest text still waiting for its report with that modem and
//    reference whose recipient is the same number (SameRecipient); a text that already
//    had its final report takes no other.
// 3. A report may arrive before its text is recorded (the network is quick, the
//    recording is another process's): one that matches nothing is kept in
//    `unmatched_reports`, and ExpectReport looks there for a report received at most
//    kSendWindowSeconds before the text went. Kept reports older than
//    kUnmatchedKeptDays are dropped.
// 4. What a report says (OutcomeOfDeliveryState): delivered, failed, or "the network
//    still tries" (the text keeps waiting, with the status noted). A final outcome is
//    never changed by a later report.
// 5. Each operation is one transaction; taking the same report twice changes nothing.
#include "platform/mapi/deliveryrecord.h"
#include "platform/mapi/storedatabase.h"

#include <QString>
#include <cstdint>

namespace zv::modem {

/// How long before a text went a report for it may have arrived: a send waits for the
/// network up to two minutes, and the report may come during that wait.
inline constexpr int64_t kSendWindowSeconds = 180;
/// How long a report that matched no text is kept.
inline constexpr int64_t kUnmatchedKeptDays = 30;

/// One status report as a modem gave it.
struct StatusReport {
    QString reporter;         // the modem's identity
    int reference = -1;       // the message reference of the text it is about; -1 unknown
    QString number;           // the recipient as the network names it
    unsigned status = 0;      // the network's delivery state (MMSmsDeliveryState)
    int64_t reported = 0;     // file time it was delivered or failed (else when it came)
    int64_t received = 0;     // file time the report was taken
};

/// What Take did with a report.
enum class ReportTaken { Matched, Kept, Failed };

/// The outcome a delivery state stands for: 0x00-0x1F delivered, 0x40-0x7F (and the
/// permanent CDMA errors 0x200-0x2FF) failed, anything else still waiting.
mapi::DeliveryOutcome OutcomeOfDeliveryState(unsigned status);
/// Whether a report's number names the recipient a text went to: the same digits, or
/// one the end of the other once leading zeros are dropped ("+44 7700 900123" and
/// "07700 900123"); numbers without digits only when equal.
bool SameRecipient(const QString &reported, const QString &sent);

/// Records that recipient row `recipientId` was handed to `reporter` under `reference`
/// at `requested` (file time), asking for a report, and takes a report kept for it
/// already. False (nothing written) when the store failed.
bool ExpectReport(mapi::StoreDatabase &db, int64_t recipientId, const QString &reporter, unsigned reference,
                  int64_t requested);
/// Records `report` on the text it is about, or keeps it for a text not recorded yet.
/// Failed (nothing written) when the store failed.
ReportTaken TakeReport(mapi::StoreDatabase &db, const StatusReport &report);

}  // namespace zv::modem
