#include "platform/notify/desktopnotifier.h"
#include "platform/notify/notificationtext.h"

#include "notificationservicemock.h"
#include "privatesessionbus.h"
#include "waitfor.h"

#include <QDBusMessage>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

namespace {

using zv::DesktopNotifier;
using zvtest::NotificationServiceMock;
using zvtest::PrivateSessionBus;
using zvtest::WaitFor;

const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// Notify's arguments, in the order of its signature susssasa{sv}i.
enum NotifyArgument { kAppName, kReplacesId, kIcon, kSummary, kBody, kActions, kHints, kTimeout };

// The notification names who wrote and the gist of the text: a blank name falls back
// to the number, and the body is the first line that says something.
TEST(NotificationText, SummaryAndFirstLine)
{
    const struct {
        const char *name;
        QString contactName, number, text;
        QString summary, body;
    } cases[] = {
        {"name wins", "Ann Lee", "+15551234", "See you", "Ann Lee", "See you"},
        {"blank name: number", "  ", " +15551234 ", "x", "+15551234", "x"},
        {"both blank", "", "", "x", "", "x"},
        {"LF", "A", "1", "first\nsecond", "A", "first"},
        {"CR LF", "A", "1", "first\r\nsecond", "A", "first"},
        {"CR", "A", "1", "first\rsecond", "A", "first"},
        {"line separator", "A", "1", QString::fromUtf8("first\u2028second"), "A", "first"},
        {"paragraph separator", "A", "1", QString::fromUtf8("first\u2029second"), "A", "first"},
        {"leading blank lines", "A", "1", "\n  \r\n\tfirst \nsecond", "A", "first"},
        {"empty text", "A", "1", "", "A", ""},
        {"only breaks", "A", "1", "\n\n", "A", ""},
        {"markup kept as text", "<b>A</b>", "1", "a<b & c>d", "<b>A</b>", "a<b & c>d"},
        {"pair kept whole", "A", "1", QString::fromUtf8("😀 hi\nbye"), "A", QString::fromUtf8("😀 hi")},
        {"long line whole", "A", "1", QString(2000, 'w'), "A", QString(2000, 'w')},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const zv::NotificationContent content = zv::NotificationText(c.contactName, c.number, c.text);
        EXPECT_EQ(content.summary, c.summary);
        EXPECT_EQ(content.body, c.body);
    }
}

// A text that could not be sent is told by whom it was for, named as a sender is, and
// why, in one line.
TEST(NotificationText, NotSentNamesTheRecipientAndTheReason)
{
    const struct {
        const char *name;
        QString contactName, number, reason;
        QString summary, body;
    } cases[] = {
        {"name", "Anna Berg", "+15551234", "refused by the test network", "Not sent to Anna Berg",
         "refused by the test network"},
        {"typed number", "", " +15551234", "no signal\nretry later", "Not sent to +15551234", "no signal"},
        {"nobody", " ", "", "x", "Not sent", "x"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const zv::NotificationContent content = zv::NotSentNotificationText(c.contactName, c.number, c.reason);
        EXPECT_EQ(content.summary, c.summary);
        EXPECT_EQ(content.body, c.body);
    }
}

// With no bus at all the program still runs: Show says no and nothing else happens.
TEST(DesktopNotifier, NoBusShowsNothing)
{
    DesktopNotifier notifier(QDBusConnection(QStringLiteral("zvtest-never-connected")));
    EXPECT_FALSE(notifier.Show("Ann", "Hi", "1"));
    notifier.CloseAll();
    EXPECT_FALSE(notifier.IsShowing("1"));
}

// A bus without a notification service (a bare window manager session) must neither
// fail nor hold the user-interface thread: Show answers false at once.
TEST(DesktopNotifier, NoServiceShowsNothing)
{
    if (PrivateSessionBus::DaemonProgram().isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed (scripts/install-deps.sh installs it)";
    PrivateSessionBus bus;
    ASSERT_EQ(bus.Problem(), QString());
    DesktopNotifier notifier(bus.Connection());
    EXPECT_FALSE(notifier.Show("Ann", "Hi", "1"));
    EXPECT_FALSE(notifier.IsShowing("1"));
    notifier.CloseAll();
}

// Desktops often leave the notification service to be started by the bus on first
// use: such a service counts as there, and the notification it shows is ours to click.
TEST(DesktopNotifier, ServiceStartedOnDemand)
{
    if (PrivateSessionBus::DaemonProgram().isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed (scripts/install-deps.sh installs it)";
    if (NotificationServiceMock::Python().isEmpty())
        GTEST_SKIP() << "python3-dbusmock is not installed (scripts/install-deps.sh installs it)";
    PrivateSessionBus bus({{"org.freedesktop.Notifications", NotificationServiceMock::Command()}});
    ASSERT_EQ(bus.Problem(), QString());
    DesktopNotifier notifier(bus.Connection());
    QSignalSpy spy(&notifier, &DesktopNotifier::activated);
    EXPECT_TRUE(notifier.Show("Ann", "Hi", "ann"));
    ASSERT_TRUE(WaitFor([&] { return notifier.IsShowing("ann"); }));
    NotificationServiceMock service;
    service.UseBus(bus.Connection());
    EXPECT_EQ(service.Calls("Notify").size(), 1);
    ASSERT_TRUE(service.Emit("ActionInvoked", "us", {1u, QStringLiteral("default")}));
    ASSERT_TRUE(WaitFor([&] { return spy.size() == 1; }));
    EXPECT_EQ(spy.at(0).at(0).toString(), "ann");
}

// A private bus with the mocked notification service and a notifier on it.
class NotifierOnMock : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (PrivateSessionBus::DaemonProgram().isEmpty())
            GTEST_SKIP() << "dbus-daemon is not installed (scripts/install-deps.sh installs it)";
        if (NotificationServiceMock::Python().isEmpty())
            GTEST_SKIP() << "python3-dbusmock is not installed (scripts/install-deps.sh installs it)";
        bus = std::make_unique<PrivateSessionBus>();
        ASSERT_EQ(bus->Problem(), QString());
        StartService();
        notifier = std::make_unique<DesktopNotifier>(bus->Connection());
        spy = std::make_unique<QSignalSpy>(notifier.get(), &DesktopNotifier::activated);
    }

    void TearDown() override
    {
        spy.reset();
        notifier.reset();
        mock.reset();
        bus.reset();
    }

    void StartService(const QString &capabilities = {})
    {
        mock = std::make_unique<NotificationServiceMock>();
        ASSERT_TRUE(mock->Start(bus->Address(), bus->Connection(), capabilities)) << mock->Problem().toStdString();
    }

    // Shows one and waits until its id came back; answers that id (the mock numbers
    // its notifications in the order they arrive).
    uint ShowAndWait(const QString &summary, const QString &body, const QString &key)
    {
        EXPECT_TRUE(notifier->Show(summary, body, key));
        EXPECT_TRUE(WaitFor([&] { return notifier->IsShowing(key); }));
        return uint(mock->Calls("Notify").size());
    }

    // Clicks notification `id` through the service with `action`.
    void Invoke(uint id, const QString &action = QStringLiteral("default"))
    {
        ASSERT_TRUE(mock->Emit("ActionInvoked", "us", {id, action}));
    }

    // The keys activated so far, after waiting for `count` of them.
    QStringList Activated(qsizetype count)
    {
        WaitFor([&] { return spy->size() >= count; });
        QStringList keys;
        for (const QList<QVariant> &arguments : *spy)
            keys.append(arguments.at(0).toString());
        return keys;
    }

    std::unique_ptr<PrivateSessionBus> bus;
    std::unique_ptr<NotificationServiceMock> mock;
    std::unique_ptr<DesktopNotifier> notifier;
    std::unique_ptr<QSignalSpy> spy;
};

// The service gets our name, icon, texts, the one "default" action and a fresh id
// request, so the desktop shows it as ours and sends the click back.
TEST_F(NotifierOnMock, ShowSendsTheNotification)
{
    QImage icon(32, 32, QImage::Format_ARGB32);
    icon.fill(Qt::red);
    notifier->SetImage(icon);
    ShowAndWait("Ann Lee", "See you at 6", "+15551234");

    const QList<QVariantList> calls = mock->Calls("Notify");
    ASSERT_EQ(calls.size(), 1);
    const QVariantList &call = calls.constFirst();
    ASSERT_EQ(call.size(), 8);
    EXPECT_EQ(call.at(kAppName).toString(), "Zorvane Text");
    EXPECT_EQ(call.at(kReplacesId).toUInt(), 0u);
    EXPECT_EQ(call.at(kIcon).toString(), "zorvanetext");
    EXPECT_EQ(call.at(kSummary).toString(), "Ann Lee");
    EXPECT_EQ(call.at(kBody).toString(), "See you at 6");
    EXPECT_EQ(call.at(kActions).toStringList(), QStringList({"default", "Open"}));
    EXPECT_EQ(call.at(kTimeout).toInt(), -1);
    const QVariantMap hints = call.at(kHints).toMap();
    EXPECT_EQ(hints.value("desktop-entry").toString(), "zorvanetext");
    // (width, height, rowstride, alpha, bits per sample, channels, RGBA bytes)
    const QVariantList image = hints.value("image-data").toList();
    ASSERT_EQ(image.size(), 7);
    EXPECT_EQ(image.at(0).toInt(), 32);
    EXPECT_EQ(image.at(1).toInt(), 32);
    EXPECT_EQ(image.at(3).toBool(), true);
    EXPECT_EQ(image.at(5).toInt(), 4);
    const QByteArray pixels = image.at(6).toByteArray();
    ASSERT_EQ(pixels.size(), image.at(2).toInt() * 32);
    EXPECT_EQ(pixels.left(4), QByteArray("\xff\x00\x00\xff", 4));  // red, opaque
}

// Texts are data: a server that reads body markup gets the markup characters escaped,
// one that does not gets them as typed; the summary is never markup. Text that D-Bus
// cannot carry is replaced rather than allowed to break the call.
TEST_F(NotifierOnMock, TextsAreSentAsPlainText)
{
    const QString lone = QString(QChar(0xD800));
    const QString replacement = QString(QChar::ReplacementCharacter);
    const struct {
        const char *name;
        QString capabilities;  // empty: the template's, which include body-markup
        QString summary, body;
        QString sentSummary, sentBody;
    } cases[] = {
        {"markup server", "", "<b>Ann</b>", "a<b & c>d", "<b>Ann</b>", "a&lt;b &amp; c&gt;d"},
        {"entity typed", "", "A", "&amp;", "A", "&amp;amp;"},
        {"plain server", "body actions", "<b>Ann</b>", "a<b & c>d", "<b>Ann</b>", "a<b & c>d"},
        {"lone surrogate", "body", "x" + lone, lone + "y", "x" + replacement, replacement + "y"},
        {"NUL", "body", QString("a") + QChar(0) + "b", QString("c") + QChar(0), "a" + replacement + "b",
         "c" + replacement},
        {"pair kept", "body", QString::fromUtf8("😀"), QString::fromUtf8("é😀"), QString::fromUtf8("😀"),
         QString::fromUtf8("é😀")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        notifier.reset();
        mock.reset();
        StartService(c.capabilities);
        notifier = std::make_unique<DesktopNotifier>(bus->Connection());
        ShowAndWait(c.summary, c.body, "k");
        const QList<QVariantList> calls = mock->Calls("Notify");
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls.constFirst().at(kSummary).toString(), c.sentSummary);
        EXPECT_EQ(calls.constFirst().at(kBody).toString(), c.sentBody);
    }
}

// Choosing a notification opens its own conversation, and nothing else does: another
// program's notification, an action we never offered, or a signal faked by another
// client of the bus must not open anything.
TEST_F(NotifierOnMock, ChoosingReportsTheKey)
{
    const uint ann = ShowAndWait("Ann", "Hi", "+1555");
    const uint bob = ShowAndWait("Bob", "Yo", "+1666");
    ASSERT_NE(ann, bob);

    Invoke(bob);
    EXPECT_EQ(Activated(1), QStringList({"+1666"}));

    Invoke(bob + 40);                   // another program's notification
    Invoke(ann, QStringLiteral("Open")); // an action key that is not the default
    QDBusConnection other = bus->Connect("zvtest-other-client");
    other.send(QDBusMessage::createSignal(kPath, kInterface, "ActionInvoked") << ann << QStringLiteral("default"));
    // The genuine click goes last: once it is in, everything before it has been handled.
    Invoke(ann);
    EXPECT_EQ(Activated(2), QStringList({"+1666", "+1555"}));
}

// Once the user dismissed a notification (or CloseAll withdrew them) it no longer
// counts as ours, and every one still on screen is withdrawn at CloseAll, including
// one whose id was still on its way.
TEST_F(NotifierOnMock, ClosedNotificationsAreForgotten)
{
    const uint ann = ShowAndWait("Ann", "Hi", "ann");
    const uint bob = ShowAndWait("Bob", "Yo", "bob");
    ASSERT_TRUE(mock->Emit("NotificationClosed", "uu", {ann, 2u}));  // dismissed by the user
    EXPECT_TRUE(WaitFor([&] { return !notifier->IsShowing("ann"); }));
    EXPECT_TRUE(notifier->IsShowing("bob"));

    EXPECT_TRUE(notifier->Show("Cy", "Hey", "cy"));  // its reply has not been read yet
    notifier->CloseAll();
    EXPECT_FALSE(notifier->IsShowing("bob"));
    const uint cy = bob + 1;
    auto closedIds = [&] {
        QList<uint> ids;
        for (const QVariantList &call : mock->Calls("CloseNotification"))
            ids.append(call.at(0).toUInt());
        return ids;
    };
    EXPECT_TRUE(WaitFor([&] { return closedIds().size() == 2; }));
    EXPECT_EQ(closedIds(), QList<uint>({bob, cy}));
    EXPECT_FALSE(notifier->IsShowing("cy"));

    Invoke(ann);
    Invoke(bob);
    const uint dan = ShowAndWait("Dan", "Sup", "dan");
    Invoke(dan);
    EXPECT_EQ(Activated(1), QStringList({"dan"}));
}

// When the notification service is replaced (the desktop restarted it), the old ids
// mean nothing: the new service's id 1 must not open the conversation of our old id 1,
// and showing goes on with the new service.
TEST_F(NotifierOnMock, ServiceRestartForgetsIds)
{
    const uint ann = ShowAndWait("Ann", "Hi", "ann");
    mock.reset();
    EXPECT_TRUE(WaitFor([&] { return !notifier->IsShowing("ann"); }));
    StartService("body");
    Invoke(ann);  // the new service's notification with the same number
    const uint bob = ShowAndWait("Bob", "a & b", "bob");
    EXPECT_EQ(mock->Calls("Notify").constFirst().at(kBody).toString(), "a & b");  // its capabilities
    Invoke(bob);
    EXPECT_EQ(Activated(1), QStringList({"bob"}));
}

}  // namespace
