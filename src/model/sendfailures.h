#pragma once
// Why the messaging system could not send the messages still in the Outbox, by their
// entry identifiers, as the store last told. Few messages ever have one, so it is a
// table beside the conversations rather than a field of every message. Part of the
// model: changed and read under the model lock.
#include <QByteArray>
#include <QHash>
#include <QString>

namespace zv {

class SendFailures {
public:
    /// Records `reason` for the message `entry`; an empty reason forgets the message
    /// (it was sent, deleted, or waits again).
    void Set(const QByteArray &entry, const QString &reason);
    /// The reason recorded for `entry`; empty when there is none.
    QString Reason(const QByteArray &entry) const { return m_reasons.value(entry); }
    /// Forgets every message (a full load reads them again).
    void Clear() { m_reasons.clear(); }

private:
    QHash<QByteArray, QString> m_reasons;  // entry identifier -> the store's reason text
};

}  // namespace zv
