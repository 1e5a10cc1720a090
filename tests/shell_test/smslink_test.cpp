#include "settings/settingsstore.h"
#include "shell/commandline.h"
#include "shell/smslink.h"

#include <gtest/gtest.h>

namespace {

using zv::CommandLine;

// Links from web pages are outside input: each must give exactly the recipients and
// text it writes, and anything broken must be refused whole rather than half read.
TEST(SmsLink, Parse)
{
    struct Case {
        const char *uri;
        bool parses;
        QStringList recipients;
        const char *body;
        bool refused = false;  // a link that does not parse
    };
    const Case cases[] = {
        {"sms:+15550100", true, {"+15550100"}, ""},
        {"sms:+15550100?body=Hello%20there", true, {"+15550100"}, "Hello there"},
        {"SMS:+1-555-0100;phone-context=example.com?BODY=a+b", true, {"+1-555-0100"}, "a+b"},
        {"sms:+15550100,5550199?body=x&body=second", true, {"+15550100", "5550199"}, "x"},
        {"sms:5550100?foo=1&body=%E2%82%AC%0A2", true, {"5550100"}, "\xE2\x82\xAC\n2"},
        {"sms:%2B1%20(555)%20010*%23", true, {"+1 (555) 010*#"}, ""},
        {"smsto:5550100", true, {"5550100"}, ""},
        {"smsto:5550100:Hi there", true, {"5550100"}, "Hi there"},
        {"smsto:5550100?body=Q", true, {"5550100"}, "Q"},
        {"sms:+15550100?body=\"-to x\" MAILLIST", true, {"+15550100"}, "\"-to x\" MAILLIST"},
        // As phones' browsers write it: the fields follow the number after "&".
        {"sms:+15105550101&body=hello%20there", true, {"+15105550101"}, "hello there"},
        {"sms:+15105550101&body=why?%20now", true, {"+15105550101"}, "why? now"},
        {"sms:+1555;x=1&body=a&body=b", true, {"+1555"}, "a"},
        // Share buttons: the text alone, the recipient left to the user.
        {"sms:?body=Hello", true, {}, "Hello"},
        {"sms:?&body=Hello", true, {}, "Hello"},
        {"sms:;?&body=Hello", true, {}, "Hello"},
        {"sms:&body=Hello", true, {}, "Hello"},
        {"smsto:?body=Hello", true, {}, "Hello"},
        {"sms:", false, {}, ""},
        {"sms:?", false, {}, ""},
        {"sms:?body=", false, {}, ""},     // neither a recipient nor a text
        {"sms:,?body=Hello", false, {}, ""},  // an empty recipient among several
        {"sms:?body=%ZZ", false, {}, ""},
        {"sms:+15550100?body=%ZZ", false, {}, ""},
        {"sms:+15550100?body=%4", false, {}, ""},
        {"sms:+15550100?body=%C3%28", false, {}, ""},   // not UTF-8
        {"sms:+15550100?body=a%00b", false, {}, ""},    // NUL
        {"sms:-to", false, {}, ""},
        {"sms:BANK", false, {}, ""},
        {"sms:555\"0100", false, {}, ""},
        {"sms:+1+2", false, {}, ""},
        {"sms:+15550100,,5550199", false, {}, ""},
        {"mailto:a@b.c", false, {}, ""},
        {"smsx:5550100", false, {}, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.uri);
        const std::optional<zv::SmsLink> link = zv::ParseSmsLink(QString::fromUtf8(c.uri));
        ASSERT_EQ(link.has_value(), c.parses);
        if (!link)
            continue;
        EXPECT_EQ(link->recipients, c.recipients);
        EXPECT_EQ(link->body, QString::fromUtf8(c.body));
    }
}

// Big links are still data: 1,000 recipients and a 100,000-character body parse, and
// the program's command line refuses the body it could not hand over.
TEST(SmsLink, LargeLinks)
{
    QStringList numbers;
    for (int i = 0; i < 1000; ++i)
        numbers.append(QStringLiteral("+1555%1").arg(i, 4, 10, QLatin1Char('0')));
    const QString huge = QStringLiteral("sms:") + numbers.join(QLatin1Char(',')) + QStringLiteral("?body=") +
                         QString(100000, QLatin1Char('x'));
    const std::optional<zv::SmsLink> link = zv::ParseSmsLink(huge);
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->recipients, numbers);
    EXPECT_EQ(link->body.size(), 100000);
    const zv::LaunchRequest refused = CommandLine::FromArguments({huge}, zv::kMaxOpenBodyText);
    EXPECT_FALSE(refused.mailList);
    EXPECT_TRUE(refused.recipientText.isEmpty());
    EXPECT_TRUE(refused.body.isEmpty());
    EXPECT_TRUE(refused.refused);
}

// A link as the only argument becomes the program's own compose request; options of
// ours around it are taken off first, and a link among other arguments is plain text.
TEST(SmsLink, CommandLineRequests)
{
    struct Case {
        QStringList arguments;
        bool mailList;
        const char *recipient;
        const char *body;
        bool refused = false;  // a link that does not parse
    };
    const Case cases[] = {
        {{"sms:+15550100?body=Hi"}, false, " +15550100", "Hi"},
        {{"--device", "/tmp/d", "sms:+15550100,+15550199?body=-to%20%22x%22", "--screen", "240x320"},
         false, " +15550100", "-to \"x\""},
        {{"sms:not-a-number?body=Hi"}, false, "", "", true},
        {{"sms:+15550100?body=%G0"}, false, "", "", true},
        {{"sms:+15105550101&body=hello%20there"}, false, " +15105550101", "hello there"},
        {{"sms:;?&body=Hi"}, false, "", "Hi"},  // the user chooses the recipient
        {{"sms:?body="}, false, "", "", true},  // nothing to open
        {{"MAILLIST", "sms:+15550100"}, true, "", ""},
        {{"MAILLIST", "-transport", "SMS", "-to", "<+1>"}, false, " <+1>", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString());
        const zv::LaunchRequest r = CommandLine::FromArguments(c.arguments, zv::kMaxOpenBodyText);
        EXPECT_EQ(r.mailList, c.mailList);
        EXPECT_EQ(r.recipientText, QString::fromUtf8(c.recipient));
        EXPECT_EQ(r.body, QString::fromUtf8(c.body));
        EXPECT_EQ(r.refused, c.refused);
    }
}

}  // namespace
