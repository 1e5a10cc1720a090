#include "platform/launcher/launchaddress.h"

#include <QUrl>

namespace zv {

namespace {

// The scheme the text starts with ("name:" where name is a URL scheme), lower-cased;
// empty when the text does not start with one. A dot before the colon makes it a host
// with a port ("www.example.com:8080"), not a scheme.
QString LeadingScheme(const QString &text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return {};
    const QChar first = text.at(0);
    if (!(first.isLetter() && first.unicode() < 0x80))
        return {};
    for (qsizetype i = 1; i < colon; ++i) {
        const char16_t c = text.at(i).unicode();
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                        (c >= u'0' && c <= u'9') || c == u'+' || c == u'-';
        if (!ok)
            return {};
    }
    return text.left(colon).toLower();
}

// The text after a leading "scheme:" of that scheme, any case; the text itself otherwise.
QString WithoutScheme(const QString &text, QLatin1StringView scheme)
{
    return LeadingScheme(text) == scheme ? text.mid(scheme.size() + 1) : text;
}

// Every byte of the UTF-8 text percent-encoded except unreserved characters and `keep`.
QString Encoded(const QString &text, const QByteArray &keep)
{
    return QString::fromLatin1(text.toUtf8().toPercentEncoding(keep));
}

// The text without the characters that are never drawn (control characters such as a
// NUL or a tab, format characters such as a zero-width space), so that what is dialled
// is the number the user saw.
QString DrawnCharacters(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const QChar::Category category = c.category();
        if (category != QChar::Other_Control && category != QChar::Other_Format)
            out.append(c);
    }
    return out;
}

}  // namespace

QString WebAddressUrl(const QString &word)
{
    const QString trimmed = word.trimmed();
    if (trimmed.isEmpty())
        return {};
    const QString scheme = LeadingScheme(trimmed);
    QString candidate;
    if (scheme.isEmpty())
        candidate = QStringLiteral("http://") + trimmed;
    else if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
             trimmed.mid(scheme.size() + 1).startsWith(QLatin1String("//")))
        candidate = trimmed;
    else
        return {};
    const QUrl url(candidate, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return {};
    return QString::fromLatin1(url.toEncoded(QUrl::FullyEncoded));
}

QString MailAddressUrl(const QString &word)
{
    const QString address = WithoutScheme(word.trimmed(), QLatin1StringView("mailto"));
    if (address.isEmpty())
        return {};
    // "@" and the characters of a local part stay readable; "?" "&" "#" "=" and every
    // control character, quote and space are encoded so that nothing becomes a header.
    return QStringLiteral("mailto:") + Encoded(address, QByteArrayLiteral("@+"));
}

QString CallAddressUrl(const QString &word)
{
    const QString number = WithoutScheme(DrawnCharacters(word).trimmed(), QLatin1StringView("tel"));
    if (number.isEmpty())
        return {};
    return QStringLiteral("tel:") + Encoded(number, QByteArrayLiteral("+*()"));
}

}  // namespace zv
