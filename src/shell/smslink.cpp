/*
 * Parses sms: and smsto: links into recipients and a body. ParseSmsLink strips the scheme and
 * splits the rest into a recipient part and a field part. Every piece goes through Decoded, which
 * percent-decodes UTF-8, and every recipient goes through IsTelephoneNumber. Any piece that fails
 * makes the whole link fail, so a link is either fully read or rejected.
 */
#include "shell/smslink.h"

#include <QStringDecoder>

namespace zv {

namespace {

// The value of one hexadecimal digit in either case; -1 for any other character, which Decoded
// treats as a broken escape.
int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Percent-decodes UTF-8 text; nothing for a broken escape, bytes that are not UTF-8,
// or a NUL character. "+" stays a plus sign, as these links write it.
std::optional<QString> Decoded(const QString &text)
{
    const QByteArray raw = text.toUtf8();
    QByteArray bytes;
    bytes.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const char c = raw.at(i);
        if (c != '%') {
            bytes.append(c);
            continue;
        }
        // An escape needs two more bytes: "%4" at the end of the text leaves i + 2 equal to the
        // size and is rejected.
        if (i + 2 >= raw.size())
            return std::nullopt;
        const int high = HexValue(raw.at(i + 1));
        const int low = HexValue(raw.at(i + 2));
        if (high < 0 || low < 0)
            return std::nullopt;
        // Two digits make one byte: "%4a" gives 4 * 16 + 10 = 74.
        bytes.append(static_cast<char>(high * 16 + low));
        i += 2;
    }
    if (bytes.contains('\0'))
        return std::nullopt;
    // Stateless, so each call decodes on its own; an invalid or truncated UTF-8 sequence sets
    // hasError rather than being carried over.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString out = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return out;
}

// A lone "+" or only separators fail, because at least one digit must be seen; a "+" anywhere but
// first fails.
bool IsTelephoneNumber(const QString &number)
{
    bool digit = false;
    for (qsizetype i = 0; i < number.size(); ++i) {
        const QChar c = number.at(i);
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digit = true;
            continue;
        }
        if (c == QLatin1Char('+') && i == 0)
            continue;
        if (QStringLiteral("-.() *#").contains(c))
            continue;
        return false;
    }
    return digit;
}

qsizetype SchemeLength(const QString &text)
{
    // "smsto:" does not start with "sms:" (its fourth character is "t"), so the two checks cannot
    // both match.
    if (text.startsWith(QLatin1String("sms:"), Qt::CaseInsensitive))
        return 4;
    if (text.startsWith(QLatin1String("smsto:"), Qt::CaseInsensitive))
        return 6;
    return 0;
}

}  // namespace

bool IsSmsLink(const QString &text)
{
    return SchemeLength(text) > 0;
}

std::optional<SmsLink> ParseSmsLink(const QString &uri)
{
    const qsizetype schemeLength = SchemeLength(uri);
    if (schemeLength == 0)
        return std::nullopt;
    QString rest = uri.mid(schemeLength);
    QString query;
    // Fields start at "?"; phones' browsers write "sms:NUMBER&body=TEXT" with no "?",
    // and neither character can be part of a number.
    const qsizetype question = rest.indexOf(QLatin1Char('?'));
    const qsizetype ampersand = rest.indexOf(QLatin1Char('&'));
    // Whichever of "?" and "&" comes first starts the fields. In "sms:+15550100&body=Hello" there
    // is no "?", so the "&" at index 9 of the rest is used: the query becomes "body=Hello" and the
    // rest becomes "+15550100".
    const qsizetype fields = question < 0 || (ampersand >= 0 && ampersand < question) ? ampersand : question;
    if (fields >= 0) {
        query = rest.mid(fields + 1);
        rest.truncate(fields);
    }
    SmsLink link;
    // The colon form counts only when the link has no fields. In "smsto:123:Hi" the body is "Hi"
    // and the recipient part is "123".
    if (schemeLength == 6 && fields < 0) {
        // smsto:NUMBER:TEXT
        const qsizetype colon = rest.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            const std::optional<QString> body = Decoded(rest.mid(colon + 1));
            if (!body)
                return std::nullopt;
            link.body = *body;
            rest.truncate(colon);
        }
    }
    const QStringList parts = rest.split(QLatin1Char(','));
    for (const QString &part : parts) {
        // Parameters after ";" are dropped before decoding, so "123;x=y" yields "123".
        const std::optional<QString> number = Decoded(part.section(QLatin1Char(';'), 0, 0));
        if (!number)
            return std::nullopt;
        const QString trimmed = number->trimmed();
        // Share buttons write "sms:?body=", "sms:;?&body=": no recipient at all.
        if (trimmed.isEmpty() && parts.size() == 1)
            break;
        if (!IsTelephoneNumber(trimmed))
            return std::nullopt;
        link.recipients.append(trimmed);
    }
    // A body from the smsto colon form takes precedence, and only the first "body" field is used.
    // Other fields are still decoded, so a broken escape in any field rejects the link.
    bool haveBody = !link.body.isEmpty();
    for (const QString &field : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype equals = field.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? field : field.left(equals);
        const std::optional<QString> value = Decoded(equals < 0 ? QString() : field.mid(equals + 1));
        if (!value)
            return std::nullopt;
        if (!haveBody && name.compare(QLatin1String("body"), Qt::CaseInsensitive) == 0) {
            link.body = *value;
            haveBody = true;
        }
    }
    // A link with neither recipients nor a body gives nothing to open.
    if (link.recipients.isEmpty() && link.body.isEmpty())
        return std::nullopt;
    return link;
}

}  // namespace zv
