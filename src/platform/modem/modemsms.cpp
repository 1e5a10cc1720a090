/*
 * Turns the D-Bus property map of an Sms object into a ModemSms without ever failing. Small
 * readers unwrap QDBusVariant values and check the type. On a missing or mistyped property they
 * return an empty value and append a note. FromProperties reads the common fields, cleans the text
 * and parses the timestamp, and reads the report fields only for a status-report PDU. The
 * classification methods then compare state and PDU type against the MMSms constants.
 */
#include "platform/modem/modemsms.h"

#include "platform/modem/modemnames.h"
#include "platform/modem/modemtimestamp.h"

#include <QDBusVariant>

namespace zv::modem {

namespace {

// A property's value with a D-Bus variant wrapper taken off.
QVariant Unwrapped(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QDBusVariant>())
        return value.value<QDBusVariant>().variant();
    return value;
}

// Accepts every unsigned width D-Bus may deliver; signed types such as Int count as not a number.
bool IsUnsigned(const QVariant &v)
{
    const int id = v.metaType().id();
    return id == QMetaType::UInt || id == QMetaType::UChar || id == QMetaType::UShort || id == QMetaType::ULongLong;
}

unsigned ReadUnsigned(const QVariantMap &properties, const char *name, QStringList *notes)
{
    const auto it = properties.find(QLatin1String(name));
    if (it == properties.end()) {
        notes->append(QStringLiteral("%1 is missing").arg(QLatin1String(name)));
        return 0;
    }
    const QVariant v = Unwrapped(*it);
    if (!IsUnsigned(v)) {
        notes->append(QStringLiteral("%1 is a %2, not a number").arg(QLatin1String(name), QLatin1String(v.typeName())));
        return 0;
    }
    return unsigned(v.toULongLong());
}

QString ReadString(const QVariantMap &properties, const char *name, QStringList *notes)
{
    const auto it = properties.find(QLatin1String(name));
    if (it == properties.end()) {
        notes->append(QStringLiteral("%1 is missing").arg(QLatin1String(name)));
        return QString();
    }
    const QVariant v = Unwrapped(*it);
    if (v.metaType().id() != QMetaType::QString) {
        notes->append(QStringLiteral("%1 is a %2, not a string").arg(QLatin1String(name), QLatin1String(v.typeName())));
        return QString();
    }
    return v.toString();
}

}  // namespace

ModemSms ModemSms::FromProperties(const QVariantMap &properties)
{
    ModemSms sms;
    sms.state = ReadUnsigned(properties, "State", &sms.notes);
    sms.pduType = ReadUnsigned(properties, "PduType", &sms.notes);
    sms.number = ReadString(properties, "Number", &sms.notes).trimmed();
    if (sms.number.isEmpty())
        sms.notes.append(QStringLiteral("no sender number"));
    bool changed = false;
    // Notes are counted before and after a read to tell whether that read failed: for example, a
    // Text holding an int adds a note, so textUnreadable becomes true. A missing Text also adds a
    // note but leaves textUnreadable false.
    const qsizetype notesBefore = sms.notes.size();
    sms.text = CleanText(ReadString(properties, "Text", &sms.notes), &changed);
    sms.textUnreadable = properties.contains(QStringLiteral("Text")) && sms.notes.size() > notesBefore;
    if (changed)
        sms.notes.append(QStringLiteral("the text held NUL characters or broken UTF-16, dropped or replaced"));
    // Data is read without a note when absent, since most texts carry none.
    if (const QVariant data = Unwrapped(properties.value(QStringLiteral("Data")));
        data.metaType().id() == QMetaType::QByteArray)
        sms.data = data.toByteArray();
    sms.timestamp = ReadString(properties, "Timestamp", &sms.notes);
    sms.deliveredUtc = ParseModemTimestamp(sms.timestamp);
    // An empty timestamp is not noted as unreadable, only a non-empty one; left(64) keeps the log
    // line short.
    if (!sms.deliveredUtc.isValid() && !sms.timestamp.isEmpty())
        sms.notes.append(QStringLiteral("the timestamp '%1' is in no known form").arg(sms.timestamp.left(64)));
    if (sms.pduType == kPduTypeStatusReport) {
        // Only a report has these worth reading; what is missing is noted for it alone.
        const qsizetype unread = sms.notes.size();
        const unsigned reference = ReadUnsigned(properties, "MessageReference", &sms.notes);
        // The reference is -1 when the read added a note or the value is above 255; for example,
        // 300 gives -1 and 7 gives 7.
        sms.messageReference = sms.notes.size() > unread || reference > 255 ? -1 : int(reference);
        // An unreadable state is unknown, never 0 (which says "delivered").
        const qsizetype before = sms.notes.size();
        const unsigned deliveryState = ReadUnsigned(properties, "DeliveryState", &sms.notes);
        sms.deliveryState = sms.notes.size() > before ? kDeliveryStateUnknown : deliveryState;
        QStringList ignored;
        // Notes for DischargeTimestamp go to a discarded list; an unreadable one leaves
        // dischargedUtc invalid.
        sms.dischargedUtc = ParseModemTimestamp(ReadString(properties, "DischargeTimestamp", &ignored));
    }
    return sms;
}

bool ModemSms::IsCompleteIncoming() const
{
    // kPduTypeUnknown is 0, the value a missing or mistyped PduType also reads as, so such a text
    // still counts as incoming when its state is Received.
    const bool incoming = pduType == kPduTypeDeliver || pduType == kPduTypeCdmaDeliver || pduType == kPduTypeUnknown;
    return incoming && state == kSmsStateReceived;
}

bool ModemSms::IsOutgoing() const
{
    return pduType == kPduTypeSubmit || pduType == kPduTypeCdmaSubmit;
}

bool ModemSms::IsArriving() const
{
    const bool incoming = pduType == kPduTypeDeliver || pduType == kPduTypeCdmaDeliver || pduType == kPduTypeUnknown;
    return incoming && state == kSmsStateReceiving;
}

// Walks UTF-16 code units. A NUL is dropped. A high surrogate followed by a low one is kept as a
// pair, and both are stepped over. Any other surrogate becomes U+FFFD. For example, "a\0b" gives
// "ab", and a lone 0xD800 gives U+FFFD; both set `changed`.
QString ModemSms::CleanText(const QString &text, bool *changed)
{
    QString clean;
    clean.reserve(text.size());
    bool altered = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isNull()) {
            altered = true;
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            clean.append(c);
            clean.append(text.at(++i));
            continue;
        }
        if (c.isSurrogate()) {
            clean.append(QChar(QChar::ReplacementCharacter));
            altered = true;
            continue;
        }
        clean.append(c);
    }
    if (changed)
        *changed = altered;
    return clean;
}

}  // namespace zv::modem
