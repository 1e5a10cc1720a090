#pragma once
// Links that ask for a text message, as web pages and other programs write them:
// "sms:+15550100?body=Hello" (several recipients separated by commas, telephone
// parameters after ";" ignored, fields after "?" joined by "&", values percent-encoded
// UTF-8), the form phones' browsers write ("sms:+15550100&body=Hello", fields after the
// first "&"), share buttons' links that leave the recipient to the user ("sms:?body=Hi",
// "sms:;?&body=Hi") and the "smsto:NUMBER" form some programs use ("smsto:NUMBER:TEXT"
// carries the text after a second colon). A link is data only: nothing in it can become
// an option of the program's command line.
#include <QString>
#include <QStringList>
#include <optional>

namespace zv {

struct SmsLink {
    QStringList recipients;  // each as written, percent-decoded, without parameters; may be none
    QString body;            // the decoded "body" field; empty when absent
};

/// True when `text` begins with "sms:" or "smsto:" (any case): the program then treats
/// its whole command line as this one link.
bool IsSmsLink(const QString &text);

/// The recipients and body of a link; nothing when it is not an sms:/smsto: link, names
/// neither a recipient nor a body, a recipient is not a telephone number (digits, an
/// optional leading "+", the separators "-", ".", "(", ")" and blanks, "*" and "#"; at
/// least one digit), a percent escape is broken, the text is not UTF-8 or holds a NUL.
std::optional<SmsLink> ParseSmsLink(const QString &uri);

}  // namespace zv
