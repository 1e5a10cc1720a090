#include "platform/modem/modemtimestamp.h"

#include <QRegularExpression>

namespace zv::modem {

namespace {

// The furthest any zone is from UTC, in hours (UTC+14, Kiribati).
constexpr int kMaxOffsetHours = 14;

// "YYMMDDhhmmss" and an optional sign with hours: what ModemManager before 1.2 wrote.
// (The PDU itself counts quarter hours; those versions had turned them into hours.)
QDateTime ParsePduForm(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{12})(?:([+-])(\\d{1,2}))?$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return QDateTime();
    const QString digits = m.captured(1);
    // Two-digit years: the PDU form only came from modems of this century.
    const QDate date(2000 + digits.mid(0, 2).toInt(), digits.mid(2, 2).toInt(), digits.mid(4, 2).toInt());
    const QTime time(digits.mid(6, 2).toInt(), digits.mid(8, 2).toInt(), digits.mid(10, 2).toInt());
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    int offset = 0;
    if (m.hasCaptured(2)) {
        const int hours = m.captured(3).toInt();
        if (hours > kMaxOffsetHours)
            return QDateTime();
        offset = hours * 60 * 60 * (m.captured(2) == QLatin1String("-") ? -1 : 1);
    }
    return QDateTime(date, time, Qt::OffsetFromUTC, offset).toUTC();
}

}  // namespace

QDateTime ParseModemTimestamp(const QString &raw)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return QDateTime();
    if (QDateTime pdu = ParsePduForm(text); pdu.isValid())
        return pdu;
    // ISO 8601; an offset of whole hours ("+01") gets its minutes, which Qt requires.
    static const QRegularExpression hoursOnly(QStringLiteral("([+-]\\d{2})$"));
    QString iso = text;
    const QRegularExpressionMatch m = hoursOnly.match(iso);
    if (m.hasMatch() && iso.size() > 19)
        iso += QStringLiteral(":00");
    QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return QDateTime();
    if (parsed.timeSpec() == Qt::LocalTime)
        parsed = QDateTime(parsed.date(), parsed.time(), Qt::UTC);
    return parsed.toUTC();
}

}  // namespace zv::modem
