/*
 * Turns the launch arguments into a LaunchRequest. ProgramArguments first strips the program's own
 * options. A lone sms: link is parsed and checked against the body limit. Any other argument list
 * is joined again by ProgramText, with quotes added where needed, and then scanned by Parse for
 * MAILLIST, the SMS transport and the -to recipient. ScreenSize reads --screen from the raw
 * arguments on its own.
 */
#include "shell/commandline.h"

#include "shell/smslink.h"

#include <QRegularExpression>

namespace zv {
namespace {

// Our own options, each followed by a value (also accepted as --name=value).
const char *const kOwnOptions[] = {"--device", "--screen", "--screenshot", "--keys"};

bool IsOwnOption(const QString &arg, bool *takesNext)
{
    for (const char *option : kOwnOptions) {
        const QLatin1String name(option);
        // The bare name takes the next argument as its value. The name=value form carries its own
        // value, so nothing more is skipped.
        if (arg == name) {
            *takesNext = true;
            return true;
        }
        if (arg.startsWith(name + QLatin1Char('='))) {
            *takesNext = false;
            return true;
        }
    }
    return false;
}

bool IsQuoted(const QString &arg)
{
    // The length of at least 2 keeps a lone double quote, which both starts and ends with a quote,
    // from counting as quoted.
    return arg.size() >= 2 && arg.startsWith(QLatin1Char('"')) && arg.endsWith(QLatin1Char('"'));
}

bool HasWhiteSpace(const QString &arg)
{
    for (const QChar c : arg) {
        if (c.isSpace())
            return true;
    }
    return false;
}

}  // namespace

LaunchRequest CommandLine::Parse(const QString &text)
{
    LaunchRequest request;
    request.mailList = text.contains(QLatin1String("MAILLIST"));
    if (!request.mailList)
        return request;
    // The match is exact and case-sensitive, quotes included, so -transport SMS without quotes
    // leaves mailList set.
    if (text.contains(QLatin1String("-transport \"SMS\"")))
        request.mailList = false;
    const qsizetype to = text.indexOf(QLatin1String("-to"));
    // For MAILLIST -to "Ann", recipientText is the text after -to: a leading blank followed by
    // "Ann" with its quotes.
    if (to >= 0)
        request.recipientText = text.mid(to + 3);
    return request;
}

LaunchRequest CommandLine::FromArguments(const QStringList &arguments, int maxBody)
{
    const QStringList rest = ProgramArguments(arguments);
    // No arguments, several arguments, or one argument that is not a link all go through the
    // ordinary command-line rules.
    if (rest.size() != 1 || !IsSmsLink(rest.first()))
        return Parse(ProgramText(arguments));
    const std::optional<SmsLink> link = ParseSmsLink(rest.first());
    // A refused request keeps mailList false and holds no text, so nothing is opened but the main
    // screen.
    if (!link || link->body.size() > maxBody) {
        LaunchRequest refused;
        refused.refused = true;
        return refused;
    }
    if (link->recipients.isEmpty())
        return LaunchRequest{false, QString(), link->body};  // the user chooses the recipient
    // The number holds only digits and dial characters, so it cannot carry "-to",
    // "MAILLIST" or a quote into the command line it becomes.
    LaunchRequest request = Parse(QStringLiteral("MAILLIST -transport \"SMS\" -to ") + link->recipients.first());
    request.body = link->body;
    return request;
}

QStringList CommandLine::ProgramArguments(const QStringList &arguments)
{
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        bool takesNext = false;
        // An option is skipped together with its value. When a bare option is the last argument,
        // ++i passes the end and the loop stops.
        if (IsOwnOption(arg, &takesNext)) {
            if (takesNext)
                ++i;
            continue;
        }
        kept.append(arg);
    }
    return kept;
}

QString CommandLine::ProgramText(const QStringList &arguments)
{
    QStringList kept;
    bool quoteNext = false;
    for (const QString &arg : ProgramArguments(arguments)) {
        // For example, the arguments -transport SMS become -transport "SMS", which is the exact
        // text Parse looks for.
        const bool quote = (quoteNext || HasWhiteSpace(arg)) && !IsQuoted(arg);
        kept.append(quote ? QLatin1Char('"') + arg + QLatin1Char('"') : arg);
        quoteNext = arg == QLatin1String("-transport");
    }
    return kept.join(QLatin1Char(' '));
}

QSize CommandLine::ScreenSize(const QStringList &arguments, QSize fallback)
{
    QString value;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        // Later occurrences overwrite value, so the last --screen wins.
        if (arg == QLatin1String("--screen") && i + 1 < arguments.size())
            value = arguments.at(i + 1);
        else if (arg.startsWith(QLatin1String("--screen=")))
            value = arg.mid(9);
    }
    // The pattern admits 0 and numbers up to 9999, so the check below still sends 0x100 or 5000x10
    // to the fallback.
    static const QRegularExpression pattern(QStringLiteral("^(\\d{1,4})[xX](\\d{1,4})$"));
    const QRegularExpressionMatch match = pattern.match(value);
    if (!match.hasMatch())
        return fallback;
    const int width = match.captured(1).toInt();
    const int height = match.captured(2).toInt();
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return fallback;
    return QSize(width, height);
}

}  // namespace zv
