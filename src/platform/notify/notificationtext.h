#pragma once
// What a desktop notification says about a received text message.
#include <QString>

namespace zv {

/// The two texts of a notification; both are plain text, never markup.
struct NotificationContent {
    QString summary;  // who sent it: the display name, else the number
    QString body;     // the first line of the message text
};

/// The summary is `name` trimmed, or `number` trimmed when the name is blank (both blank:
/// an empty summary). The body is the first line of `text` that holds more than blanks,
/// cut at its line break (LF, CR, CR LF, U+2028, U+2029) and trimmed; an empty or blank
/// text gives an empty body. Nothing is shortened otherwise: servers elide long lines.
NotificationContent NotificationText(const QString &name, const QString &number, const QString &text);
/// The notice of a text that could not be sent: the summary is "Not sent to " and the
/// recipient, named as NotificationText names a sender ("Not sent" alone when both are
/// blank); the body is the first line of `reason`.
NotificationContent NotSentNotificationText(const QString &name, const QString &number, const QString &reason);

}  // namespace zv
