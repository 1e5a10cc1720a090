#pragma once
// The device's messaging system, one pass at a time: it sends what the program
// submitted in the "SMS" store and keeps what could not be sent in the Outbox.
//
// Design notes
// 1. The life of a submitted message, and the step that moves it:
//
//      Drafts, MSGFLAG_SUBMIT set (SubmitMessage)
//        |  MoveToOutbox: one transaction: folder, an outbox_state row, moved report
//        v
//      Outbox, waiting --a transmission fails--> Outbox, failed (reason, attempts + 1;
//        |      ^                                  reported modified when the reason is new)
//        |      `------------- the next pass tries it again ------------'
//        |  MoveToSent, once every recipient was transmitted: one transaction: folder,
//        |  delivery time, flags without MSGFLAG_UNSENT and MSGFLAG_SUBMIT, its Outbox
//        |  rows dropped, moved report, and an Inbox copy (created report) for each
//        |  recipient that is the device's own number when the transport loops it back
//        v
//      Sent Items
//
// 2. A move is one UPDATE of the message's folder, committed with its report, so a
//    message is in exactly one folder at every moment whichever process dies when, and
//    it keeps its entry identifier throughout.
// 3. Each recipient is one transmission. A recipient the network took is recorded in
//    `transmissions` before the next one is tried, unless none is left: then the move
//    to Sent Items is the record (or, when that move fails, a record made then). A
//    message tried again skips recorded recipients. A process killed between the
//    network's answer and that record sends that one text again on the next pass;
//    with the instant transport nothing outside the store happens, so nothing is
//    repeated.
// 4. Only messages with MSGFLAG_SUBMIT are touched: a draft that was not submitted and
//    a message put in the Outbox by an import stay where they are.
// 5. ProcessPending is called by the holder of the device's runner lock
//    (MessagingLock) only; anyone may list the Outbox.
// 6. Texts and numbers are data: bound parameters of prepared statements, handed to the
//    transport as they are stored.
// 7. A transmission whose transport asked the network for a delivery report (its
//    result names a reporter) is recorded on its recipient at once (deliveries,
//    platform/modem/deliveryreports.h), so that the report finds its text.
#include "platform/core/devicefolder.h"
#include "platform/core/faultplan.h"
#include "platform/core/result.h"
#include "platform/transport/messagetransport.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <string_view>
#include <vector>

namespace zv {

namespace mapi {
class StoreDatabase;
}
class Registry;

/// The fault points the messaging layer offers.
inline constexpr std::string_view kMessagingFaultPoints[] = {
    "Messaging.Lock", "Messaging.MoveToOutbox", "Messaging.Transmit", "Messaging.MoveToSent",
    "Messaging.RecordFailure",
};

/// What one pass did.
struct PassSummary {
    int movedToOutbox = 0;  // drafts moved into the Outbox
    int sent = 0;           // messages moved into Sent Items
    int failed = 0;         // messages left failed in the Outbox
    int waiting = 0;        // messages left waiting (a step failed, or the pass stopped)
};

/// One message of the Outbox as the messaging system sees it.
struct OutboxEntry {
    QByteArray entry;     // the message's entry identifier
    QStringList numbers;  // its recipients' numbers, in order
    bool failed = false;  // false: waiting for a pass
    int attempts = 0;     // passes that tried it and failed
    QString reason;       // why the last attempt failed; null when none did
    QString text;         // the message text
};

class MessagingService {
public:
    /// Opens the device's messages.db (creating it when missing) with a connection of
    /// its own; registry.db is opened by the first pass that needs a transport. E_FAIL
    /// when the store cannot be opened.
    static Result Open(const DeviceFolder &device, FaultPlan *faults,
                       std::unique_ptr<MessagingService> *out);
    ~MessagingService();
    MessagingService(const MessagingService &) = delete;
    MessagingService &operator=(const MessagingService &) = delete;

    /// Sends through `transport` from now on instead of the one the device setting
    /// names (a modem bridge, tests); null goes back to the setting.
    void UseTransport(std::unique_ptr<MessageTransport> transport);
    /// Moves every submitted draft to the Outbox and tries every submitted Outbox
    /// message once (see the notes). A failed step leaves its message where it was,
    /// for the next pass. Stops after the message in hand when `cancel` becomes true.
    /// MAPI_E_NOT_FOUND when there is no "SMS" store with Drafts, Outbox and Sent Items.
    Result ProcessPending(PassSummary *summary = nullptr, const std::atomic<bool> *cancel = nullptr);
    /// The number of the newest synchronisation request of any process; 0 when none.
    int64_t LastSyncRequest();
    /// The submitted messages in the Outbox, oldest first; E_FAIL when unreadable.
    Result ListOutbox(std::vector<OutboxEntry> *entries);

    struct Pending;

private:
    MessagingService() = default;
    bool FindFolders();
    Result Planned(std::string_view point) const;
    bool MoveToOutbox(int64_t messageId, const QByteArray &entry);
    QString ChooseTransport(MessageTransport **transport);
    void Transmit(Pending &message, MessageTransport *transport, const QString &transportProblem,
                  QStringList *failures);
    bool RecordTransmission(int64_t recipientId, int64_t when);
    bool MoveToSent(const Pending &message, bool loopsBack, const QString &ownNumber);
    bool RecordFailure(const Pending &message, const QString &reason);

    DeviceFolder m_device;                            // the device it serves
    std::unique_ptr<mapi::StoreDatabase> m_db;        // this service's connection to messages.db
    std::unique_ptr<Registry> m_registry;             // where the transport is chosen; opened lazily
    std::unique_ptr<MessageTransport> m_fixed;        // UseTransport's; null: the setting's
    std::unique_ptr<MessageTransport> m_chosen;       // the setting's, made for the pass
    FaultPlan *m_faults = nullptr;                    // planned failures; null for none
    int64_t m_store = 0;                              // the "SMS" store's row
    int64_t m_drafts = 0, m_outbox = 0, m_sent = 0, m_inbox = 0;  // its folders' rows
    QByteArray m_draftsEntry, m_outboxEntry, m_sentEntry, m_inboxEntry;  // and entries
};

}  // namespace zv
