#pragma once
// The command line: what the program is asked to do at start. The device hands the
// program one text; on Linux the arguments are joined back into that text after our
// own options (--device, --screen, --screenshot, --keys) are taken off, so that a folder name holding "-to"
// or "MAILLIST" changes nothing. Qt takes its own options off before we see them.
#include "platform/core/screenclass.h"

#include <QSize>
#include <QString>
#include <QStringList>

namespace zv {

/// What one launch asks for (filled before the instance check).
struct LaunchRequest {
    bool mailList = false;  // "MAILLIST" without -transport "SMS": the e-mail chooser
    QString recipientText;  // text after the first "-to" of a compose request, quotes kept
    QString body;           // text for the box of the opened recipient (an sms: link's body);
                            // with no recipientText, a new message whose recipient the user chooses
    bool refused = false;   // an sms: link that did not parse or was too long: nothing to open

    /// True when the launch asks to write to someone (a recipient, or a text to send).
    bool AsksToWrite() const { return !recipientText.isEmpty() || !body.isEmpty(); }
};

class CommandLine {
public:
    /// Applies the command-line rules to `text`: "MAILLIST" anywhere (case-sensitive)
    /// sets mailList; with it, -transport "SMS" clears mailList, and "-to" makes
    /// recipientText every character after the first "-to". Without "MAILLIST" the
    /// other two are ignored. Any length and content is accepted.
    static LaunchRequest Parse(const QString &text);
    /// The request of a launch: an sms:/smsto: link as the only argument (after our
    /// options) asks for "MAILLIST -transport "SMS" -to NUMBER" with the link's first
    /// recipient and its body, or for the body alone when the link names no recipient;
    /// a link that does not parse, or whose body is longer than `maxBody`, asks for the
    /// main screen and is marked refused. Any other command line goes through Parse.
    static LaunchRequest FromArguments(const QStringList &arguments, int maxBody);
    /// The program's command-line text from the arguments after the program name: our
    /// options removed, the rest joined by single blanks; an argument holding white
    /// space, and the argument after "-transport", are put in double quotes unless
    /// they already are.
    static QString ProgramText(const QStringList &arguments);
    /// The arguments after the program name without our options.
    static QStringList ProgramArguments(const QStringList &arguments);
    /// The --screen WxH (or --screen=WxH) size; `fallback` when absent or not two
    /// positive numbers up to 4096.
    static QSize ScreenSize(const QStringList &arguments, QSize fallback = kDefaultScreenSize);
};

}  // namespace zv
