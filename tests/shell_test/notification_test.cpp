// The desktop notice of a text that arrives while the program is in the background, from
// the store's report to the notification service and back: what the notice says, when
// there is none, and that choosing it brings the program up on that conversation. The
// service is python3-dbusmock's notification daemon on a session bus of the test's own.
#include "model/modeltables.h"
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapidefs.h"
#include "platform/messaging/transportsetting.h"
#include "platform/notify/desktopnotifier.h"
#include "store/messagesender.h"
#include "shell/screens.h"
#include "shell/storeconnection.h"
#include "filetimes.h"
#include "notificationservicemock.h"
#include "privatesessionbus.h"
#include "shellfixture.h"
#include "waitfor.h"

#include <QWidget>
#include <iterator>
#include <gtest/gtest.h>
#include <memory>

using namespace zv;
using namespace zv::mapi;
using zvtest::NotificationServiceMock;
using zvtest::PrivateSessionBus;
using zvtest::WaitFor;

namespace {

// Notify's arguments, in the order of its signature susssasa{sv}i.
enum NotifyArgument { kAppName, kReplacesId, kIcon, kSummary, kBody, kActions, kHints, kTimeout };

const QString kAnn = QStringLiteral("+15550100");

// The program logged on to a device holding one received text from Ann, its notices
// going to a private bus; another top-level window stands for the rest of the desktop.
class DesktopNotices : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (PrivateSessionBus::DaemonProgram().isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed (scripts/install-deps.sh installs it)";
        if (NotificationServiceMock::Python().isEmpty())
            GTEST_SKIP() << "python3-dbusmock is not installed (scripts/install-deps.sh installs it)";
        bus = std::make_unique<PrivateSessionBus>();
        ASSERT_EQ(bus->Problem(), QString()) << bus->Problem().toStdString();
        mock = std::make_unique<NotificationServiceMock>();
        shell = std::make_unique<zvtest::ShellFixture>();
        MapiEnvironment env;
        env.device = shell->device.Device();
        ASSERT_EQ(DeviceStore::Create(env, &network), S_OK);
        Deliver(QStringLiteral("Ann Lee"), kAnn, QStringLiteral("first"));
        shell->program.Objects().store.UseNotificationBus(bus->Connect(QStringLiteral("zvtest-program")));
        shell->program.LogOnToStore();
        shell->program.LoadFolders();
        shell->LoadComplete();
        shell->boxes.Clear();  // the first run's notice about Sent Items is not ours
        ASSERT_NE(shell->program.Objects().store.Notifier(), nullptr);
        other.setWindowTitle(QStringLiteral("another program"));
        other.resize(100, 100);
    }

    void TearDown() override
    {
        if (shell)
            shell->program.ShutDown();  // while the bus is still there
        shell.reset();
        network.reset();
        mock.reset();
        bus.reset();
    }

    void StartService()
    {
        ASSERT_TRUE(mock->Start(bus->Address(), bus->Connection())) << mock->Problem().toStdString();
    }

    // A text from the network, as the device's messaging system files it in the Inbox.
    void Deliver(const QString &name, const QString &number, const QString &text)
    {
        StoredMessage m;
        m.senderName = name;
        m.senderAddress = number;
        m.subject = text;
        m.deliveryTime = zvtest::Utc(2026, 6, 1, 12, ++m_minute);
        ASSERT_EQ(network->AddMessages(ROLE_INBOX, {m}, nullptr), S_OK);
    }

    // The user works in another program: the main window is no longer the active one.
    void SwitchAway()
    {
        other.show();
        other.activateWindow();
        ASSERT_TRUE(WaitFor([&] { return other.isActiveWindow() && !shell->Window().isActiveWindow(); }));
    }

    void SwitchBack()
    {
        shell->Window().activateWindow();
        ASSERT_TRUE(WaitFor([&] { return shell->Window().isActiveWindow(); }));
    }

    // Ann's conversation open in the chat, its newest message selected.
    void OpenAnn()
    {
        shell->Screens().OpenConversation(0);
        ASSERT_EQ(shell->Screens().State(), ScreenState::ConversationView);
        ASSERT_EQ(CurrentNumber(), kAnn);
    }

    // Delivers a text from Ann into her open conversation and waits until the window
    // shows it. The window hears of a received text (and decides on its notice) before
    // it redraws the open conversation, so afterwards that decision has been taken.
    void DeliverToOpenConversation(const QString &text)
    {
        const int selected = shell->Screens().SelectedMessage();
        Deliver(QStringLiteral("Ann Lee"), kAnn, text);
        ASSERT_TRUE(WaitFor([&] { return shell->Screens().SelectedMessage() == selected + 1; }))
            << "the text did not reach the open conversation";
    }

    // The summaries and bodies of every Notify the service got, after waiting for `count`.
    QStringList Notices(qsizetype count)
    {
        WaitFor([&] { return mock->Calls(QStringLiteral("Notify")).size() >= count; });
        QStringList notices;
        for (const QVariantList &call : mock->Calls(QStringLiteral("Notify")))
            notices << call.value(kSummary).toString() + QLatin1Char('|') + call.value(kBody).toString();
        return notices;
    }

    // The number of the conversation the window has open; empty for none.
    QString CurrentNumber()
    {
        ModelTables &model = shell->model;
        ModelLock guard(model.lock);
        const int current = model.CurrentConversation();
        return model.conversations.Valid(current) ? model.conversations.At(current).number : QString();
    }

    // The message boxes shown so far, one text a line.
    std::string Boxes() const
    {
        QStringList texts;
        for (const RecordedBox &box : shell->boxes.Boxes())
            texts << box.text;
        return texts.join(QLatin1Char('\n')).toStdString();
    }

    std::unique_ptr<PrivateSessionBus> bus;
    std::unique_ptr<NotificationServiceMock> mock;
    std::unique_ptr<zvtest::ShellFixture> shell;
    std::unique_ptr<DeviceStore> network;  // the device's messaging system, another connection
    QWidget other;                         // a window of another program

private:
    int m_minute = 0;
};

// The notice is how a user working elsewhere learns of a text: it must name the sender
// (the number when the store has no name), show the first line, carry the program's name
// and icon, and choosing it must bring the program up on that very conversation, also
// when it is not the newest notice and another conversation is open.
TEST_F(DesktopNotices, BackgroundTextIsShownAndChoosingItOpensItsConversation)
{
    StartService();
    SwitchAway();
    const struct {
        const char *name;
        QString senderName, number, text;
        QString summary, body;
    } cases[] = {
        {"named sender", "Bob Stone", "+15550123", "Running late\nsee you at 8", "Bob Stone", "Running late"},
        {"nameless sender", "", "+15550124", "\r\n  ok then  \r\nbye", "+15550124", "ok then"},
    };
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        const auto &c = cases[i];
        SCOPED_TRACE(c.name);
        Deliver(c.senderName, c.number, c.text);
        const QStringList notices = Notices(i + 1);
        ASSERT_EQ(notices.size(), i + 1) << notices.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(notices.at(i), c.summary + QLatin1Char('|') + c.body);
        const QVariantList call = mock->Calls(QStringLiteral("Notify")).at(i);
        EXPECT_EQ(call.value(kAppName).toString(), QStringLiteral("Zorvane Text"));
        EXPECT_EQ(call.value(kIcon).toString(), QStringLiteral("zorvanetext"));
        EXPECT_TRUE(call.value(kActions).toStringList().contains(QStringLiteral("default")));
        const QVariantList image = call.value(kHints).toMap().value(QStringLiteral("image-data")).toList();
        ASSERT_EQ(image.size(), 7) << "the program icon is sent with the notice";
        EXPECT_GT(image.at(0).toInt(), 0);
        EXPECT_EQ(image.at(6).toByteArray().size(), qsizetype(image.at(2).toInt()) * image.at(1).toInt());
        ASSERT_TRUE(WaitFor([&] { return shell->program.Objects().store.Notifier()->IsShowing(c.number); }));
    }
    EXPECT_EQ(shell->Screens().State(), ScreenState::Main);

    // Chosen while the conversation list is shown, then while another conversation is
    // open. The mock numbers its notices from 1 in the order they came.
    for (uint id : {1u, 2u}) {
        const auto &c = cases[id - 1];
        SCOPED_TRACE(c.name);
        if (id > 1)
            SwitchAway();
        ASSERT_TRUE(mock->Emit(QStringLiteral("ActionInvoked"), QStringLiteral("us"), {id, QStringLiteral("default")}));
        ASSERT_TRUE(WaitFor([&] {
            return shell->Screens().State() == ScreenState::ConversationView && CurrentNumber() == c.number &&
                   shell->Window().isActiveWindow();
        })) << CurrentNumber().toStdString();
        EXPECT_FALSE(other.isActiveWindow());
    }
    EXPECT_EQ(Boxes(), "");
}

// A user who turned notices off, or who is looking at the program, must not get one; the
// program must still show the text, and notices must come again once that changes.
TEST_F(DesktopNotices, NoneWhenTurnedOffOrWhileTheWindowIsActive)
{
    StartService();
    OpenAnn();
    enum Case { kTurnedOff, kWindowActive };
    const struct {
        const char *name;
        Case kind;
    } cases[] = {{"NOTIFY 0, window in the background", kTurnedOff}, {"NOTIFY 1, window active", kWindowActive}};
    qsizetype shown = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.kind == kTurnedOff) {
            shell->settings.notify = 0;
            SwitchAway();
        } else {
            SwitchBack();
        }
        DeliverToOpenConversation(QStringLiteral("unseen %1").arg(c.name));
        // Now the reason for silence goes away: the next text gets a notice, and only it
        // (a notice for the earlier text would have reached the service first).
        if (c.kind == kTurnedOff)
            shell->settings.notify = 1;
        else
            SwitchAway();
        DeliverToOpenConversation(QStringLiteral("seen %1").arg(c.name));
        ++shown;
        const QStringList notices = Notices(shown);
        ASSERT_EQ(notices.size(), shown) << notices.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(notices.last(), QStringLiteral("Ann Lee|seen %1").arg(c.name));
    }
    EXPECT_EQ(Boxes(), "");
}

// Many desktops run no notification service: a text must still arrive in its
// conversation without a message box or a stall, and a service that starts later must
// get the next notice.
TEST_F(DesktopNotices, NoServiceOnTheBusShowsNothingAndFailsNothing)
{
    OpenAnn();
    SwitchAway();
    DeliverToOpenConversation(QStringLiteral("nobody to tell"));
    EXPECT_FALSE(shell->program.Objects().store.Notifier()->IsShowing(kAnn));
    EXPECT_EQ(Boxes(), "");

    StartService();
    DeliverToOpenConversation(QStringLiteral("now told"));
    EXPECT_EQ(Notices(1), QStringList{QStringLiteral("Ann Lee|now told")});
    EXPECT_EQ(Boxes(), "");
}

}  // namespace

// A text the network refuses must not look like one still waiting: its sender gets one
// notice naming the recipient (the number when there is no name) and the reason, even
// with the program in front, and the single message can say why. Failing again the same
// way on the next attempt is no news.
TEST_F(DesktopNotices, RefusedTextIsToldOncePerText)
{
    StartService();
    ASSERT_EQ(TransportSetting::Write(shell->registry, QStringLiteral("refuse")), S_OK);
    OpenAnn();
    MessageSender *sender = shell->program.Objects().store.Sender();
    ASSERT_NE(sender, nullptr);
    const QString refused = QStringLiteral("refused by the test network");
    ASSERT_EQ(sender->SendTextMessage(&shell->Window(), QStringLiteral("Ann Lee"), kAnn, QStringLiteral("on my way")),
              S_OK);
    EXPECT_EQ(Notices(1), QStringList{QStringLiteral("Not sent to Ann Lee|") + refused});

    // The next send's pass tries the first text again and fails it the same way: only
    // the new text is told (a second notice for the first would have come before it).
    ASSERT_EQ(sender->SendTextMessage(&shell->Window(), QString(), QStringLiteral("+15550199"), QStringLiteral("hi")),
              S_OK);
    EXPECT_EQ(Notices(2), (QStringList{QStringLiteral("Not sent to Ann Lee|") + refused,
                                       QStringLiteral("Not sent to +15550199|") + refused}));

    // The model keeps the reason for the single message's header.
    ModelTables &model = shell->model;
    ModelLock guard(model.lock);
    QStringList reasons;
    for (const Conversation &c : model.conversations) {
        for (const TextMessage &m : c.messages) {
            if (m.kind == MESSAGE_OUTGOING)
                reasons << m.body.Text() + QLatin1Char('|') + model.sendFailures.Reason(model.messageIds.Get(m.idIndex).bytes);
        }
    }
    reasons.sort();
    EXPECT_EQ(reasons, (QStringList{QStringLiteral("hi|") + refused, QStringLiteral("on my way|") + refused}));
    EXPECT_EQ(Boxes(), "");
}
