/*
 * Builds the summary and body of a desktop notification: the summary falls back from the trimmed
 * name to the trimmed number, and the body is the first non-blank line of the text. The not-sent
 * notice reuses this with the reason as the text.
 */
#include "platform/notify/notificationtext.h"

namespace zv {
namespace {

bool IsLineBreak(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
}

// The first line of `text` that is not blank, trimmed.
QString FirstLine(const QString &text)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !IsLineBreak(text.at(end)))
            ++end;
        const QString line = text.mid(start, end - start).trimmed();
        if (!line.isEmpty())
            return line;
        // Skipping one break char is enough: with CR LF the LF starts an empty line, which is
        // blank and skipped. "\r\nhi" gives "", "", then "hi".
        start = end + 1;
    }
    return {};
}

}  // namespace

NotificationContent NotificationText(const QString &name, const QString &number, const QString &text)
{
    NotificationContent content;
    content.summary = name.trimmed();
    if (content.summary.isEmpty())
        content.summary = number.trimmed();
    content.body = FirstLine(text);
    return content;
}

NotificationContent NotSentNotificationText(const QString &name, const QString &number, const QString &reason)
{
    NotificationContent content = NotificationText(name, number, reason);
    content.summary = content.summary.isEmpty() ? QStringLiteral("Not sent")
                                                : QStringLiteral("Not sent to ") + content.summary;
    return content;
}

}  // namespace zv
