// Crashes: a runner killed at any moment leaves every message in exactly one folder;
// the next runner finishes the work without losing a message or delivering one twice.
#include "platform/messaging/messagingservice.h"
#include "sendingdevice.h"
#include "zvdeviceprocess.h"
#include "waitfor.h"

#include <QProcess>
#include <algorithm>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace zv;
using namespace zv::mapi;
using zvtest::SendingDevice;

namespace {

constexpr const char *kOwnNumber = "+15550100";

struct Submitted {
    std::vector<QByteArray> entries;  // every message, in order
    QStringList ownTexts;             // the texts sent to the device's own number
};

// `count` texts, every third one to the device's own number (written another way).
Submitted SubmitMany(SendingDevice &d, int count)
{
    Submitted s;
    for (int i = 0; i < count; ++i) {
        const bool own = i % 3 == 0;
        const QString text = QStringLiteral("text %1").arg(i);
        const QString number = own ? QStringLiteral("+1 555 0100") : QStringLiteral("+1555020%1").arg(i);
        s.entries.push_back(d.Submit({number}, text));
        EXPECT_FALSE(s.entries.back().isEmpty());
        if (own)
            s.ownTexts << text;
    }
    return s;
}

// Every message is in one of the three sending folders, and the Inbox holds one copy
// of each own-number text that reached Sent Items, and nothing else.
void ExpectConsistent(SendingDevice &d, const Submitted &s)
{
    int drafts = 0, outbox = 0, sent = 0;
    QStringList ownSent;
    for (const QByteArray &entry : s.entries) {
        const int32_t role = d.RoleOf(entry);
        drafts += role == ROLE_DRAFTS;
        outbox += role == ROLE_OUTBOX;
        sent += role == ROLE_SENT_ITEMS;
        const QString text = d.Column(entry, "subject");
        if (role == ROLE_SENT_ITEMS && s.ownTexts.contains(text))
            ownSent << text;
    }
    EXPECT_EQ(drafts + outbox + sent, int(s.entries.size()));
    EXPECT_EQ(d.Count(ROLE_DRAFTS) + d.Count(ROLE_OUTBOX) + d.Count(ROLE_SENT_ITEMS), int(s.entries.size()));
    QStringList inbox = d.InboxTexts();
    inbox.sort();
    ownSent.sort();
    EXPECT_EQ(inbox, ownSent);
}

// A network stand-in that, at its `stopAt`-th text, tells the test through a pipe and
// then never answers: the process is killed with the text handed over but unrecorded.
class StallingTransport final : public MessageTransport {
public:
    StallingTransport(int stopAt, int fd) : m_stopAt(stopAt), m_fd(fd) {}
    TransmitResult Transmit(const QString &, const QString &) override
    {
        if (++m_calls == m_stopAt) {
            [[maybe_unused]] const ssize_t n = ::write(m_fd, "x", 1);
            for (;;)
                ::pause();
        }
        return TransmitResult{true, QString()};
    }
    bool LoopsBackOwnNumber() const override { return true; }

private:
    int m_stopAt;
    int m_fd;
    int m_calls = 0;
};

}  // namespace

// The device can lose power or kill the service at any instant; a text must then be
// neither lost nor delivered twice. `zvdevice messaging --once` is killed while it
// works through many messages, and a second run finishes them.
TEST(Crash, KilledToolLosesAndRepeatsNothing)
{
    constexpr int kMessages = 300;
    SendingDevice d;
    ASSERT_EQ(SmsSetPhoneNumber(d.Env(), QString::fromLatin1(kOwnNumber)), S_OK);
    const Submitted s = SubmitMany(d, kMessages);
    ASSERT_EQ(d.Sync(), S_OK);

    QProcess tool;
    zvtest::StartZvdevice(tool, d.Device(), {QStringLiteral("messaging"), QStringLiteral("--once")});
    ASSERT_TRUE(tool.waitForStarted());
    ASSERT_TRUE(zvtest::WaitFor([&] { return d.Count(ROLE_SENT_ITEMS) > 0 || tool.state() == QProcess::NotRunning; },
                                30000));
    ::kill(static_cast<pid_t>(tool.processId()), SIGKILL);
    ASSERT_TRUE(tool.waitForFinished(30000));
    const int sentAtKill = d.Count(ROLE_SENT_ITEMS);
    EXPECT_GT(sentAtKill, 0);
    EXPECT_LT(sentAtKill, kMessages) << "the tool finished before it was killed";
    ExpectConsistent(d, s);

    QProcess again;
    zvtest::StartZvdevice(again, d.Device(), {QStringLiteral("messaging"), QStringLiteral("--once")});
    ASSERT_TRUE(again.waitForFinished(120000));
    EXPECT_EQ(again.exitCode(), 0) << qPrintable(QString::fromUtf8(again.readAllStandardError()));
    EXPECT_EQ(d.Count(ROLE_SENT_ITEMS), kMessages);
    ExpectConsistent(d, s);
    QStringList inbox = d.InboxTexts();
    QStringList own = s.ownTexts;
    inbox.sort();
    own.sort();
    EXPECT_EQ(inbox, own);
    EXPECT_EQ(d.Rows("outbox_state"), 0);
}

// The worst moment: the network has the text but the store does not know yet. The
// message stays in the Outbox (never in two folders, never lost) and the next pass
// sends it; its own-number copy arrives once.
TEST(Crash, KilledWhileTheNetworkHasTheText)
{
    constexpr int kMessages = 12;
    constexpr int kStopAt = 7;  // the 7th text (an own-number one: 0, 3, 6)
    SendingDevice d;
    ASSERT_EQ(SmsSetPhoneNumber(d.Env(), QString::fromLatin1(kOwnNumber)), S_OK);
    const Submitted s = SubmitMany(d, kMessages);
    int told[2];
    ASSERT_EQ(::pipe(told), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(told[0]);
        std::unique_ptr<MessagingService> service;
        if (MessagingService::Open(d.Device(), nullptr, &service) != S_OK)
            ::_exit(2);
        service->UseTransport(std::make_unique<StallingTransport>(kStopAt, told[1]));
        service->ProcessPending();
        ::_exit(3);  // never reached: the transport stalls
    }
    ::close(told[1]);
    char byte = 0;
    ASSERT_EQ(::read(told[0], &byte, 1), 1);
    ::close(told[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    EXPECT_EQ(d.Count(ROLE_SENT_ITEMS), kStopAt - 1);
    EXPECT_EQ(d.Count(ROLE_OUTBOX), kMessages - (kStopAt - 1));
    EXPECT_EQ(d.RoleOf(s.entries[kStopAt - 1]), ROLE_OUTBOX);
    ExpectConsistent(d, s);

    std::unique_ptr<MessagingService> service;
    ASSERT_EQ(MessagingService::Open(d.Device(), nullptr, &service), S_OK);
    PassSummary summary;
    ASSERT_EQ(service->ProcessPending(&summary), S_OK);
    EXPECT_EQ(summary.sent, kMessages - (kStopAt - 1));
    EXPECT_EQ(d.Count(ROLE_SENT_ITEMS), kMessages);
    ExpectConsistent(d, s);
    EXPECT_EQ(d.InboxTexts().size(), s.ownTexts.size());
}
