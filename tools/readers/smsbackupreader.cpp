/*
 * Reads an SMS Backup & Restore XML export into MAPI stored messages, each paired with the role of
 * the folder it goes to. The input passes through SurrogateReferenceFilter before reaching
 * QXmlStreamReader, so emoji split into surrogate references parse, and the filter's count of
 * replacements is copied out at the end. Each <sms> is checked for its required attributes and
 * their ranges, then mapped by type: 1 to a received Inbox message, 2 to Sent Items, 3 to Drafts,
 * and 4 to 6 to the Outbox. The first failure returns at once with the reader's line number.
 */
#include "smsbackupreader.h"
#include "surrogatereferencefilter.h"

#include "platform/mapi/mapidefs.h"
#include "platform/mapi/propvalue.h"

#include <QDateTime>
#include <QXmlStreamReader>

namespace zvdev {

using namespace zv::mapi;

namespace {

// The app writes the text "null" for attributes it has no value for.
QString Optional(const QXmlStreamAttributes &attributes, const char *name)
{
    // A missing attribute reads as empty, so absent, "null" and "(Unknown)" all give no name.
    const QString value = attributes.value(QLatin1String(name)).toString();
    if (value.isEmpty() || value == QLatin1String("null") || value == QLatin1String("(Unknown)"))
        return QString();
    return value;
}

}  // namespace

bool SmsBackupReader::Read(QIODevice &input, SmsBackup *backup, QString *error) const
{
    *backup = SmsBackup();
    SurrogateReferenceFilter filtered(input);
    // Unbuffered, so every read the XML reader makes reaches readData directly.
    filtered.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QXmlStreamReader xml(&filtered);
    // The filter keeps every byte length, so the reader's line number also counts lines of the
    // original file.
    auto fail = [&](const QString &what) {
        *error = QStringLiteral("line %1: %2").arg(xml.lineNumber()).arg(what);
        return false;
    };
    if (!xml.readNextStartElement())
        return fail(xml.hasError() ? xml.errorString() : QStringLiteral("no <smses> element"));
    if (xml.name() != QLatin1String("smses"))
        return fail(QStringLiteral("the root element is <%1>, not <smses>").arg(xml.name().toString()));
    // Walks the children of <smses>; unknown elements are skipped whole, contents included.
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("mms")) {
            ++backup->skippedMms;
            xml.skipCurrentElement();
            continue;
        }
        if (xml.name() != QLatin1String("sms")) {
            xml.skipCurrentElement();
            continue;
        }
        const QXmlStreamAttributes a = xml.attributes();
        // Only presence is checked, so an empty body is accepted.
        for (const char *required : {"address", "date", "type", "body"}) {
            if (!a.hasAttribute(QLatin1String(required)))
                return fail(QStringLiteral("<sms> has no %1").arg(QLatin1String(required)));
        }
        bool ok = false;
        const qint64 ms = a.value(QLatin1String("date")).toLongLong(&ok);
        // Negative dates are refused, so no message is dated before 1970.
        if (!ok || ms < 0)
            return fail(QStringLiteral("date '%1' is not milliseconds since 1970")
                            .arg(a.value(QLatin1String("date")).toString()));
        const int type = a.value(QLatin1String("type")).toInt(&ok);
        if (!ok || type < 1 || type > 6)
            return fail(QStringLiteral("type '%1' is not one of 1 to 6").arg(a.value(QLatin1String("type")).toString()));
        // A message without a read attribute counts as read.
        int read = 1;
        if (a.hasAttribute(QLatin1String("read"))) {
            read = a.value(QLatin1String("read")).toInt(&ok);
            if (!ok || (read != 0 && read != 1))
                return fail(QStringLiteral("read '%1' is not 0 or 1").arg(a.value(QLatin1String("read")).toString()));
        }
        const QString address = a.value(QLatin1String("address")).toString();
        if (address.trimmed().isEmpty())
            return fail(QStringLiteral("<sms> has an empty address"));
        int64_t time = 0;
        // The same time becomes the modification time and, for received and sent messages, the
        // delivery time.
        if (!FileTimeFromDateTime(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC), &time))
            return fail(QStringLiteral("date '%1' is past the last date a file time holds (year 30828)")
                            .arg(a.value(QLatin1String("date")).toString()));
        const QString name = Optional(a, "contact_name");

        StoredMessage m;
        // The message text is stored as the subject.
        m.subject = a.value(QLatin1String("body")).toString();
        m.msgStatus = MSGSTATUS_SMS;
        m.messageClass = QStringLiteral("IPM.SMStext");
        m.modificationTime = time;
        int32_t role = ROLE_INBOX;
        // Received: the other party is the sender. Its name comes from the export, else from
        // m_senders, else it is the number itself.
        if (type == 1) {
            if (!name.isEmpty())
                m.senderName = name;
            else
                m.senderName = m_senders ? m_senders->NameOrAddress(address) : address;
            m.senderAddress = address;
            m.deliveryTime = time;
            m.flags = read ? MSGFLAG_READ : 0;
        } else {
            // Outgoing: the device's number is the sender, and the other party is the only To
            // recipient, with the export's name, which may be empty.
            m.senderAddress = m_ownNumber;
            StoredRecipient to;
            to.type = static_cast<int32_t>(MAPI_TO);
            to.addrType = QStringLiteral("SMS");
            to.address = address;
            to.displayName = name;
            m.recipients.push_back(to);
            if (type == 2) {
                role = ROLE_SENT_ITEMS;
                m.deliveryTime = time;
                m.flags = MSGFLAG_READ;
            } else if (type == 3) {
                role = ROLE_DRAFTS;
                m.flags = MSGFLAG_READ | MSGFLAG_UNSENT;
            } else {
                role = ROLE_OUTBOX;
                m.flags = MSGFLAG_READ | MSGFLAG_UNSENT;
            }
        }
        backup->messages.emplace_back(role, std::move(m));
        // Only the attributes were used; this moves past the element's end so the next sibling is
        // read.
        xml.skipCurrentElement();
    }
    // readNextStartElement returns false both at </smses> and on an error, so the error is told
    // apart here.
    if (xml.hasError())
        return fail(xml.errorString());
    // Anything after the root element (a second root, stray text) is malformed too.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.hasError())
            return fail(xml.errorString());
    }
    backup->replacedReferences = filtered.ReplacedCount();
    return true;
}

}  // namespace zvdev
