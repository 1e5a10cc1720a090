/*
 * Runs one messaging pass over the SMS store. ProcessPending finds the store's folders and moves
 * submitted drafts to the Outbox. Then, for each submitted Outbox message, it loads the
 * recipients, transmits to those not yet recorded, and either moves the message to Sent Items or
 * records the failure in outbox_state. Each folder move is written in one store transaction
 * together with its change report. Each move's UPDATE is limited to the message's expected current
 * folder, so a message moved or deleted meanwhile changes nothing. The folder rows that
 * FindFolders stores in members are shared by every later step, so it runs first; ListOutbox reads
 * the same tables without sending.
 */
#include "platform/messaging/messagingservice.h"

#include "platform/mapi/mapidefs.h"
#include "platform/mapi/storedatabase.h"
#include "platform/messaging/phonedigits.h"
#include "platform/messaging/transportsetting.h"
#include "platform/pim/sendernames.h"
#include "platform/modem/deliveryreports.h"
#include "platform/registry/registry.h"

#include <algorithm>

namespace zv {

using namespace zv::mapi;

namespace {

// One recipient of a message in the pass; transmitted comes from an earlier pass's transmissions
// row, or is set in this pass once the transport accepts the text.
struct PendingRecipient {
    int64_t id = 0;             // its row in recipients
    QString number;             // PR_EMAIL_ADDRESS; null for none
    int64_t transmitted = 0;    // file time the network took it; 0: not yet
};

// Formats a result as 0x followed by eight zero-padded lowercase hex digits, for the failure
// texts.
QString Hex(Result r)
{
    return QStringLiteral("0x%1").arg(uint32_t(r), 8, 16, QLatin1Char('0'));
}

// A null flag means the pass cannot be cancelled.
bool Cancelled(const std::atomic<bool> *cancel)
{
    return cancel && cancel->load();
}

}  // namespace

// An Outbox message loaded for one pass; its recipients are filled just before it is transmitted,
// not when the Outbox is first read.
struct MessagingService::Pending {
    int64_t id = 0;                            // its row in messages
    QByteArray entry;                          // its entry identifier
    QString text;                              // PR_SUBJECT; empty for none
    std::vector<PendingRecipient> recipients;  // in order
};

// Clears *out first, so any failure leaves it null; the device and fault plan are stored, and the
// service handed over, only after the store opened.
Result MessagingService::Open(const DeviceFolder &device, FaultPlan *faults,
                              std::unique_ptr<MessagingService> *out)
{
    if (!out)
        return E_INVALIDARG;
    out->reset();
    std::unique_ptr<MessagingService> service(new MessagingService);
    if (const Result r = StoreDatabase::Open(device.StorePath(),
                                             DeviceDatabase::Mode::Existing, &service->m_db);
        r != S_OK)
        return r;
    service->m_device = device;
    service->m_faults = faults;
    *out = std::move(service);
    return S_OK;
}

MessagingService::~MessagingService() = default;

// Replaces any earlier fixed transport; ChooseTransport prefers it whenever it is non-null.
void MessagingService::UseTransport(std::unique_ptr<MessageTransport> transport)
{
    m_fixed = std::move(transport);
}

// Asks the fault plan whether the named point should fail now; without a plan every point passes.
Result MessagingService::Planned(std::string_view point) const
{
    return m_faults ? m_faults->Check(point) : S_OK;
}

// Takes the first store named SMS by position, then id, and looks up its folders by role at every
// call. Drafts, Outbox and Sent Items are required; a missing Inbox leaves m_inbox 0, which only
// stops the loop-back copies.
bool MessagingService::FindFolders()
{
    SqlStatement q = m_db->Prepare("SELECT id FROM stores WHERE name = 'SMS' ORDER BY position, id LIMIT 1");
    m_store = q.Next() ? q.Int(0) : 0;
    if (m_store == 0)
        return false;
    m_drafts = m_db->FolderOfRole(m_store, ROLE_DRAFTS, &m_draftsEntry);
    m_outbox = m_db->FolderOfRole(m_store, ROLE_OUTBOX, &m_outboxEntry);
    m_sent = m_db->FolderOfRole(m_store, ROLE_SENT_ITEMS, &m_sentEntry);
    m_inbox = m_db->FolderOfRole(m_store, ROLE_INBOX, &m_inboxEntry);
    return m_drafts != 0 && m_outbox != 0 && m_sent != 0;
}

int64_t MessagingService::LastSyncRequest()
{
    // MAX over an empty table is NULL; COALESCE turns that into 0.
    SqlStatement q = m_db->Prepare("SELECT COALESCE(MAX(seq), 0) FROM sync_requests");
    return q.Next() ? q.Int(0) : 0;
}

bool MessagingService::MoveToOutbox(int64_t messageId, const QByteArray &entry)
{
    if (Planned("Messaging.MoveToOutbox") != S_OK)
        return false;
    // The folder change, the outbox_state row and the moved report commit together or not at all;
    // any early return leaves the transaction uncommitted.
    StoreTransaction t(*m_db);
    if (!t.Began())
        return false;
    SqlStatement move = m_db->Prepare(
        "UPDATE messages SET folder_id = ?, modification_time = ? WHERE id = ? AND folder_id = ?");
    move.Bind(1, m_outbox).Bind(2, FileTimeNow()).Bind(3, messageId).Bind(4, m_drafts);
    // Exactly one changed row is required: 0 means the message is no longer in Drafts.
    if (!move.Run() || m_db->Changes() != 1)
        return false;  // deleted or moved meanwhile
    // OR IGNORE keeps an existing row for this message, with its attempts and reason.
    SqlStatement state = m_db->Prepare("INSERT OR IGNORE INTO outbox_state(message_id) VALUES(?)");
    state.Bind(1, messageId);
    return state.Run()
        && m_db->LogChange(m_store, fnevObjectMoved, MAPI_MESSAGE, entry, m_outboxEntry, m_draftsEntry)
        && t.Commit();
}

// The transport for this pass; a non-empty answer says why none can be used.
QString MessagingService::ChooseTransport(MessageTransport **transport)
{
    *transport = nullptr;
    // A transport set through UseTransport always wins over the device setting.
    if (m_fixed) {
        *transport = m_fixed.get();
        return QString();
    }
    // Opened only here, so that listing the Outbox never makes a registry file.
    if (!m_registry)
        m_registry = std::make_unique<Registry>(m_device.RegistryPath());
    QString name;
    // A read failure becomes the problem text with the code in hex, and no transport is returned.
    if (const Result r = TransportSetting::Read(*m_registry, &name); Failed(r))
        return QStringLiteral("cannot read the device's transport setting (%1)").arg(Hex(r));
    // m_chosen lives until ProcessPending resets it at the end of the pass, so the setting is read
    // again at each pass that has something to send.
    m_chosen = TransportSetting::Make(name, m_device);
    if (!m_chosen)
        return QStringLiteral("unknown transport \"%1\" in the device's settings").arg(name);
    *transport = m_chosen.get();
    return QString();
}

// OR REPLACE keeps one row per recipient, the latest time winning; neither caller acts on the
// returned value.
bool MessagingService::RecordTransmission(int64_t recipientId, int64_t when)
{
    StoreTransaction t(*m_db);
    SqlStatement q = m_db->Prepare("INSERT OR REPLACE INTO transmissions(recipient_id, transmitted) VALUES(?, ?)");
    q.Bind(1, recipientId).Bind(2, when);
    return t.Began() && q.Run() && t.Commit();
}

// Tries each recipient not yet transmitted and adds one failure text for each recipient that was
// not taken. A non-empty transportProblem fails every remaining recipient without a transport
// call, so transport is dereferenced only when it is null-free by ChooseTransport.
void MessagingService::Transmit(Pending &message, MessageTransport *transport, const QString &transportProblem,
                                QStringList *failures)
{
    if (message.recipients.empty()) {
        failures->append(QStringLiteral("the message has no recipient"));
        return;
    }
    // With several recipients each failure is prefixed with its number, e.g. "555: the recipient
    // has no number"; a single recipient gets the bare reason.
    const bool several = message.recipients.size() > 1;
    for (PendingRecipient &r : message.recipients) {
        if (r.transmitted != 0)
            continue;
        QString problem = transportProblem;
        // A blank or whitespace-only number fails that recipient without calling the transport.
        if (problem.isEmpty() && r.number.trimmed().isEmpty())
            problem = QStringLiteral("the recipient has no number");
        if (problem.isEmpty()) {
            // The fault point is checked once per recipient, before that recipient's transport
            // call.
            if (const Result planned = Planned("Messaging.Transmit"); planned != S_OK) {
                problem = QStringLiteral("the transmission failed (%1)").arg(Hex(planned));
            } else {
                const TransmitResult result = transport->Transmit(r.number, message.text);
                if (result.ok) {
                    // The time is kept in memory at once; MoveToSent later takes the latest of
                    // these times as the delivery time.
                    r.transmitted = FileTimeNow();
                    // A failed record only costs knowing when this copy was delivered.
                    if (!result.reporter.isEmpty())
                        modem::ExpectReport(*m_db, r.id, result.reporter, result.reference, r.transmitted);
                } else
                    problem = result.reason.isEmpty() ? QStringLiteral("the network gave no reason") : result.reason;
            }
        }
        // A failed recipient does not stop the loop; later recipients are still tried.
        if (!problem.isEmpty()) {
            failures->append(several ? r.number + QStringLiteral(": ") + problem : problem);
            continue;
        }
        // No row is written for the last recipient to be taken, because the move to Sent Items
        // that follows stands as the record. Example: if A fails and B is taken, B's row is
        // written because A is still untransmitted.
        const bool allDone = std::all_of(message.recipients.begin(), message.recipients.end(),
                                         [](const PendingRecipient &p) { return p.transmitted != 0; });
        // A failed record only risks sending this text again after a crash.
        if (!allDone)
            RecordTransmission(r.id, r.transmitted);
    }
}

bool MessagingService::MoveToSent(const Pending &message, bool loopsBack, const QString &ownNumber)
{
    if (Planned("Messaging.MoveToSent") != S_OK)
        return false;
    // The delivery time is the latest transmission time over all recipients, counting those
    // recorded in earlier passes; times 100 and 250 give 250.
    int64_t delivered = 0;
    for (const PendingRecipient &r : message.recipients)
        delivered = std::max(delivered, r.transmitted);
    // A copy that arrives back is named from the contacts, as any arriving text is; read
    // before the store's transaction so that it is held no longer than the writes.
    const QString ownName =
        loopsBack ? SenderNames(m_device.VolumePath()).NameOrAddress(ownNumber) : QString();
    // The contact lookup above is already done, so the transaction covers only writes.
    StoreTransaction t(*m_db);
    if (!t.Began())
        return false;
    SqlStatement move = m_db->Prepare(
        "UPDATE messages SET folder_id = ?, delivery_time = ?, modification_time = ?, flags = flags & ?"
        " WHERE id = ? AND folder_id = ?");
    // The mask clears MSGFLAG_UNSENT and MSGFLAG_SUBMIT and keeps every other bit; the folder
    // condition makes a message no longer in the Outbox change nothing.
    move.Bind(1, m_sent).Bind(2, delivered).Bind(3, FileTimeNow())
        .Bind(4, int64_t(~(MSGFLAG_UNSENT | MSGFLAG_SUBMIT))).Bind(5, message.id).Bind(6, m_outbox);
    if (!move.Run() || m_db->Changes() != 1)
        return false;  // deleted meanwhile: nothing arrives anywhere
    SqlStatement state = m_db->Prepare("DELETE FROM outbox_state WHERE message_id = ?");
    state.Bind(1, message.id);
    // The message's transmissions rows are dropped in the same transaction, since they only matter
    // while the message can be tried again.
    SqlStatement records = m_db->Prepare(
        "DELETE FROM transmissions WHERE recipient_id IN (SELECT id FROM recipients WHERE message_id = ?)");
    records.Bind(1, message.id);
    if (!state.Run() || !records.Run()
        || !m_db->LogChange(m_store, fnevObjectMoved, MAPI_MESSAGE, message.entry, m_sentEntry, m_outboxEntry))
        return false;
    // Copies are made only when the transport loops back and the store has an Inbox. Each
    // recipient whose digits match the device's own number gets its own copy, so two such
    // recipients give two copies.
    if (loopsBack && m_inbox != 0) {
        for (const PendingRecipient &r : message.recipients) {
            if (!SameDigits(r.number, ownNumber))
                continue;
            StoredMessage copy;
            copy.subject = message.text;
            copy.senderName = ownName;
            copy.senderAddress = ownNumber;
            copy.deliveryTime = r.transmitted;
            copy.modificationTime = r.transmitted;
            copy.msgStatus = MSGSTATUS_SMS;
            copy.messageClass = QStringLiteral("IPM.SMStext");
            // A failed insert abandons the whole transaction, the move included, so the message
            // stays in the Outbox; ProcessPending then records its transmissions.
            if (!m_db->InsertMessage(m_inbox, copy, nullptr))
                return false;
        }
    }
    return t.Commit();
}

bool MessagingService::RecordFailure(const Pending &message, const QString &reason)
{
    if (Planned("Messaging.RecordFailure") != S_OK)
        return false;
    StoreTransaction t(*m_db);
    if (!t.Began())
        return false;
    // What the store shows of a failure (PR_SEND_FAILURE_REASON) changes only on the
    // first failure or with a new reason: only then is the message reported modified,
    // so that a message that keeps failing the same way is not news at every pass.
    bool shownBefore = false;
    {
        SqlStatement before = m_db->Prepare("SELECT failed, reason FROM outbox_state WHERE message_id = ?");
        before.Bind(1, message.id);
        // shownBefore holds only when the row exists, is already failed and has the same non-null
        // reason; a first failure or a changed reason is logged as modified.
        shownBefore = before.Next() && before.Int(0) != 0 && !before.IsNull(1) && before.Text(1) == reason;
    }
    // attempts counts failed passes.
    SqlStatement update = m_db->Prepare(
        "UPDATE outbox_state SET attempts = attempts + 1, failed = 1, reason = ? WHERE message_id = ?");
    update.Bind(1, reason).Bind(2, message.id);
    if (!update.Run())
        return false;
    // When no outbox_state row matched, one is created with attempts 1.
    if (m_db->Changes() == 0) {
        SqlStatement insert = m_db->Prepare(
            "INSERT INTO outbox_state(message_id, attempts, failed, reason) VALUES(?, 1, 1, ?)");
        insert.Bind(1, message.id).Bind(2, reason);
        // The caller counts the message as waiting.
        if (!insert.Run())
            return false;  // the message is gone
    }
    if (!shownBefore
        && !m_db->LogChange(m_store, fnevObjectModified, MAPI_MESSAGE, message.entry, m_outboxEntry))
        return false;
    return t.Commit();
}

Result MessagingService::ProcessPending(PassSummary *summary, const std::atomic<bool> *cancel)
{
    PassSummary done;
    // The summary is zeroed up front, so an early return reports nothing done.
    if (summary)
        *summary = done;
    if (!FindFolders())
        return MAPI_E_NOT_FOUND;

    // Draft rows are gathered into memory and their statement is closed at the end of the block,
    // before any move writes.
    std::vector<std::pair<int64_t, QByteArray>> drafts;
    {
        SqlStatement q = m_db->Prepare("SELECT id, entry FROM messages WHERE folder_id = ? AND (flags & ?) != 0 ORDER BY id");
        q.Bind(1, m_drafts).Bind(2, int64_t(MSGFLAG_SUBMIT));
        bool ok = true;
        while (q.Next(&ok))
            drafts.emplace_back(q.Int(0), q.Blob(1));
        // A read error returns E_FAIL before any draft moves.
        if (!ok)
            return E_FAIL;
    }
    for (const auto &[id, entry] : drafts) {
        if (Cancelled(cancel))
            break;
        // A draft that fails to move stays in Drafts and is not counted. A cancel stops the moves,
        // but the Outbox is still read and counted.
        if (MoveToOutbox(id, entry))
            ++done.movedToOutbox;
    }

    std::vector<Pending> outbox;
    {
        SqlStatement q = m_db->Prepare("SELECT id, entry, subject FROM messages WHERE folder_id = ? AND (flags & ?) != 0 ORDER BY id");
        q.Bind(1, m_outbox).Bind(2, int64_t(MSGFLAG_SUBMIT));
        bool ok = true;
        while (q.Next(&ok)) {
            Pending p;
            p.id = q.Int(0);
            p.entry = q.Blob(1);
            // A null subject becomes an empty, non-null text for the transport.
            p.text = q.IsNull(2) ? QStringLiteral("") : q.Text(2);
            outbox.push_back(std::move(p));
        }
        if (!ok)
            return E_FAIL;
    }
    QString ownNumber;
    {
        // The device's own number stays empty when the device table has no such row; SameDigits
        // then matches no recipient, so no Inbox copy is made.
        SqlStatement q = m_db->Prepare("SELECT value FROM device WHERE key = 'PhoneNumber'");
        if (q.Next())
            ownNumber = q.Text(0);
    }
    MessageTransport *transport = nullptr;
    // A transport is chosen only when something waits, so an empty Outbox never opens the
    // registry.
    const QString transportProblem = outbox.empty() ? QString() : ChooseTransport(&transport);
    for (Pending &message : outbox) {
        // After a cancel, each remaining message is counted as waiting and left untouched.
        if (Cancelled(cancel)) {
            ++done.waiting;
            continue;
        }
        {
            // Each recipient comes with its recorded transmission time, or 0 when it has no row,
            // so a retried message skips the recipients already taken.
            SqlStatement q = m_db->Prepare(
                "SELECT r.id, r.address, COALESCE(t.transmitted, 0) FROM recipients r"
                " LEFT JOIN transmissions t ON t.recipient_id = r.id WHERE r.message_id = ? ORDER BY r.id");
            q.Bind(1, message.id);
            while (q.Next())
                message.recipients.push_back(PendingRecipient{q.Int(0), q.Text(1), q.Int(2)});
        }
        QStringList failures;
        Transmit(message, transport, transportProblem, &failures);
        // An empty failure list means every recipient has been taken, now or in an earlier pass.
        // Otherwise the texts are joined with "; " into one stored reason, e.g. "A: x; B: y".
        if (failures.isEmpty()) {
            // The transport is null only when ChooseTransport gave a problem, in which case
            // failures cannot be empty.
            const bool loopsBack = transport && transport->LoopsBackOwnNumber();
            if (MoveToSent(message, loopsBack, ownNumber)) {
                ++done.sent;
                continue;
            }
            // The texts went out: keep that, so the next pass only moves the message.
            for (const PendingRecipient &r : message.recipients)
                RecordTransmission(r.id, r.transmitted);
            ++done.waiting;
        } else if (RecordFailure(message, failures.join(QStringLiteral("; ")))) {
            ++done.failed;
        } else {
            ++done.waiting;
        }
    }
    // Only the setting's transport is dropped; a fixed one stays for later passes.
    m_chosen.reset();
    if (summary)
        *summary = done;
    return S_OK;
}

Result MessagingService::ListOutbox(std::vector<OutboxEntry> *entries)
{
    if (!entries)
        return E_INVALIDARG;
    entries->clear();
    if (!FindFolders())
        return S_OK;  // no Outbox: nothing waits
    // ids runs parallel to entries, index for index, so recipients can be added once the first
    // statement is finished.
    std::vector<int64_t> ids;
    {
        SqlStatement q = m_db->Prepare(
            "SELECT m.id, m.entry, m.subject, COALESCE(s.failed, 0), COALESCE(s.attempts, 0), s.reason"
            " FROM messages m LEFT JOIN outbox_state s ON s.message_id = m.id"
            " WHERE m.folder_id = ? AND (m.flags & ?) != 0 ORDER BY m.id");
        q.Bind(1, m_outbox).Bind(2, int64_t(MSGFLAG_SUBMIT));
        bool ok = true;
        while (q.Next(&ok)) {
            OutboxEntry e;
            ids.push_back(q.Int(0));
            e.entry = q.Blob(1);
            e.text = q.Text(2);
            // A message without an outbox_state row reads as waiting with 0 attempts, through
            // COALESCE.
            e.failed = q.Int(3) != 0;
            e.attempts = int(q.Int(4));
            e.reason = q.Text(5);
            entries->push_back(std::move(e));
        }
        if (!ok)
            return E_FAIL;
    }
    // One recipient query per listed message, with numbers kept in recipient id order.
    for (size_t i = 0; i < ids.size(); ++i) {
        SqlStatement q = m_db->Prepare("SELECT address FROM recipients WHERE message_id = ? ORDER BY id");
        q.Bind(1, ids[i]);
        while (q.Next())
            (*entries)[i].numbers.append(q.Text(0));
    }
    return S_OK;
}

}  // namespace zv
