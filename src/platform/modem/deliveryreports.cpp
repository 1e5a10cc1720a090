/*
 * Matches network delivery reports to the recipients whose texts asked for them. ExpectReport
 * writes a deliveries row when a text is sent, then claims any report that arrived earlier and was
 * kept in unmatched_reports. TakeReport matches an incoming report to the newest open delivery
 * with the same reporter, reference and number, or else keeps the report. Each runs in one store
 * transaction. Record only updates a delivery whose outcome is still 0, so a row with another
 * outcome is left as it is.
 */
#include "platform/modem/deliveryreports.h"

#include <vector>

namespace zv::modem {

using namespace zv::mapi;

namespace {

constexpr int64_t kFileTimeSecond = 10000000;  // file times count 100 ns

QString Digits(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits.append(QChar(u'0' + c.digitValue()));
    }
    return digits;
}

// What a report writes on a delivery row: the status always, the outcome and its time
// once final. Runs inside the caller's transaction.
bool Record(StoreDatabase &db, int64_t recipientId, unsigned status, int64_t reported)
{
    // reported stays NULL while the outcome is waiting, so a row gets its time only together with
    // a final outcome.
    const DeliveryOutcome outcome = OutcomeOfDeliveryState(status);
    SqlStatement q = db.Prepare("UPDATE deliveries SET status = ?, outcome = ?, reported = ?"
                                " WHERE recipient_id = ? AND outcome = 0");
    q.Bind(1, int64_t(status)).Bind(2, int64_t(outcome));
    if (outcome == DELIVERY_WAITING)
        q.BindNull(3);
    else
        q.Bind(3, reported);
    q.Bind(4, recipientId);
    return q.Run();
}

}  // namespace

DeliveryOutcome OutcomeOfDeliveryState(unsigned status)
{
    // Example: 0x05 gives delivered, 0x45 and 0x210 give failed, and 0x25 and 0x100 give waiting.
    if (status < 0x20)
        return DELIVERY_DELIVERED;
    if ((status >= 0x40 && status < 0x80) || (status >= 0x200 && status < 0x300))
        return DELIVERY_FAILED;
    return DELIVERY_WAITING;
}

// With digits on both sides, leading zeros are stripped and one number must end with the other.
// For example, "+44 7700 900123" and "07700900123" become 447700900123 and 7700900123, which
// match. Texts without digits match only by trimmed, case-insensitive text.
bool SameRecipient(const QString &reported, const QString &sent)
{
    QString a = Digits(reported);
    QString b = Digits(sent);
    if (a.isEmpty() || b.isEmpty())
        return a.isEmpty() && b.isEmpty() && !reported.trimmed().isEmpty() &&
               reported.trimmed().compare(sent.trimmed(), Qt::CaseInsensitive) == 0;
    while (a.startsWith(QLatin1Char('0')))
        a.remove(0, 1);
    while (b.startsWith(QLatin1Char('0')))
        b.remove(0, 1);
    // A number made only of zeros matches only another all-zero number.
    if (a.isEmpty() || b.isEmpty())
        return a == b;
    return a.endsWith(b) || b.endsWith(a);
}

bool ExpectReport(StoreDatabase &db, int64_t recipientId, const QString &reporter, unsigned reference,
                  int64_t requested)
{
    StoreTransaction t(db);
    if (!t.Began())
        return false;
    SqlStatement add = db.Prepare(
        "INSERT OR REPLACE INTO deliveries(recipient_id, reporter, reference, requested) VALUES(?, ?, ?, ?)");
    add.Bind(1, recipientId).Bind(2, reporter).Bind(3, int64_t(reference)).Bind(4, requested);
    if (!add.Run())
        return false;
    QString number;
    {
        SqlStatement q = db.Prepare("SELECT address FROM recipients WHERE id = ?");
        q.Bind(1, recipientId);
        if (q.Next())
            number = q.Text(0);
    }
    // A report that came while the text was on its way (note 3), oldest first.
    struct Kept {
        int64_t id;         // its row
        QString number;     // the number it names
        unsigned status;    // what it said
        int64_t reported;   // when
    };
    std::vector<Kept> kept;
    {
        SqlStatement q = db.Prepare(
            "SELECT id, number, status, reported FROM unmatched_reports"
            " WHERE reporter = ? AND reference = ? AND received >= ? ORDER BY received, id");
        // Only reports received no earlier than kSendWindowSeconds before the request are
        // considered.
        q.Bind(1, reporter).Bind(2, int64_t(reference)).Bind(3, requested - kSendWindowSeconds * kFileTimeSecond);
        bool ok = true;
        while (q.Next(&ok))
            kept.push_back(Kept{q.Int(0), q.Text(1), unsigned(q.Int(2)), q.Int(3)});
        if (!ok)
            return false;
    }
    for (const Kept &k : kept) {
        // Each matching kept report is applied in order and deleted; once the row's outcome is no
        // longer 0, later ones change nothing.
        if (!SameRecipient(k.number, number))
            continue;
        SqlStatement drop = db.Prepare("DELETE FROM unmatched_reports WHERE id = ?");
        drop.Bind(1, k.id);
        if (!Record(db, recipientId, k.status, k.reported) || !drop.Run())
            return false;
    }
    return t.Commit();
}

ReportTaken TakeReport(StoreDatabase &db, const StatusReport &report)
{
    StoreTransaction t(db);
    if (!t.Began())
        return ReportTaken::Failed;
    int64_t match = 0;
    {
        SqlStatement q = db.Prepare(
            "SELECT d.recipient_id, r.address FROM deliveries d JOIN recipients r ON r.id = d.recipient_id"
            " WHERE d.reporter = ? AND d.reference = ? AND d.outcome = 0"
            " ORDER BY d.requested DESC, d.recipient_id DESC");
        q.Bind(1, report.reporter).Bind(2, int64_t(report.reference));
        bool ok = true;
        // Candidates are tried newest request first, and the first whose number matches wins.
        while (match == 0 && q.Next(&ok)) {
            if (SameRecipient(report.number, q.Text(1)))
                match = q.Int(0);
        }
        if (!ok)
            return ReportTaken::Failed;
    }
    if (match != 0) {
        if (!Record(db, match, report.status, report.reported))
            return ReportTaken::Failed;
        return t.Commit() ? ReportTaken::Matched : ReportTaken::Failed;
    }
    SqlStatement keep = db.Prepare(
        "INSERT OR IGNORE INTO unmatched_reports(reporter, reference, number, status, reported, received)"
        " VALUES(?, ?, ?, ?, ?, ?)");
    // A null number is stored as empty text; OR IGNORE skips a row that conflicts with a table
    // constraint.
    keep.Bind(1, report.reporter).Bind(2, int64_t(report.reference))
        .Bind(3, report.number.isNull() ? QStringLiteral("") : report.number)
        .Bind(4, int64_t(report.status)).Bind(5, report.reported).Bind(6, report.received);
    SqlStatement prune = db.Prepare("DELETE FROM unmatched_reports WHERE received < ?");
    // Kept reports received more than kUnmatchedKeptDays days before this one are pruned; one day
    // is 24 × 3600 × 10^7 = 864,000,000,000 file-time units.
    prune.Bind(1, report.received - kUnmatchedKeptDays * 24 * 3600 * kFileTimeSecond);
    if (!keep.Run() || !prune.Run())
        return ReportTaken::Failed;
    return t.Commit() ? ReportTaken::Kept : ReportTaken::Failed;
}

}  // namespace zv::modem
