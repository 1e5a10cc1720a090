// The ModemManager mock answers as the daemon does on D-Bus. A mock kinder than the
// daemon lets faults through: every test of the bridge and the transport stands on it.
#include "modembench.h"
#include "waitfor.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QObject>
#include <QSet>

using zvtest::Props;

namespace {

using zvtest::kWaitMs;

// Exact names the mock must answer with on the bus; the tests compare replies and error names
// against these strings, so the mock must use the daemon's spelling.
const QString kManagerService = QStringLiteral("org.freedesktop.ModemManager1");
const QString kRoot = QStringLiteral("/org/freedesktop/ModemManager1");
const QString kMessaging = QStringLiteral("org.freedesktop.ModemManager1.Modem.Messaging");
const QString kSms = QStringLiteral("org.freedesktop.ModemManager1.Sms");
const QString kInvalidArgs = QStringLiteral("org.freedesktop.ModemManager1.Error.Core.InvalidArgs");

// The signals of the service, as they come.
class SignalLog : public QObject {
    Q_OBJECT
public:
    // One entry per Added signal: the text's object path and the received flag. Signals arrive
    // asynchronously, so tests wait for an entry before reading the first or last one.
    QList<QPair<QString, bool>> added;  // Added: path, received
    QList<QVariantMap> changed;         // PropertiesChanged of texts: what changed

public slots:
    // Argument 0 is the object path and argument 1 the received flag. QList::value gives a default
    // for a missing argument, so a short signal records an empty path and false rather than
    // crashing.
    void OnAdded(const QDBusMessage &m)
    {
        added.append({m.arguments().value(0).value<QDBusObjectPath>().path(), m.arguments().value(1).toBool()});
    }
    // Listen connects this slot for PropertiesChanged from every object of the service. Only
    // changes on the Sms interface are kept, so changes to the modem itself never count as a
    // text's change.
    void OnPropertiesChanged(const QDBusMessage &m)
    {
        if (m.arguments().value(0).toString() != kSms)
            return;
        // Argument 1 is the a{sv} of changed properties. It arrives as a QDBusArgument and must be
        // demarshalled into the map.
        QVariantMap properties;
        m.arguments().value(1).value<QDBusArgument>() >> properties;
        changed.append(properties);
    }
};

// These helpers talk to the mock over the bench's bus connection as any client would. What they
// check is what the mock puts on D-Bus, not what its C++ side holds.
class MockTest : public zvtest::ModemBench {
protected:
    QDBusMessage Call(const QString &path, const QString &interface, const QString &method,
                      const QVariantList &args = {})
    {
        // This is a blocking call that returns either the reply or an error message; callers
        // decide by type() or errorName().
        QDBusMessage m = QDBusMessage::createMethodCall(kManagerService, path, interface, method);
        m.setArguments(args);
        return bus.Connection().call(m);
    }

    // GetManagedObjects returns a{oa{sa{sv}}}. Only the object paths are kept, so tests can check
    // which objects the manager exports.
    QStringList ManagedObjects()
    {
        const QDBusMessage reply = Call(kRoot, QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                        QStringLiteral("GetManagedObjects"));
        QMap<QDBusObjectPath, QMap<QString, QVariantMap>> objects;
        reply.arguments().value(0).value<QDBusArgument>() >> objects;
        QStringList paths;
        for (auto it = objects.cbegin(); it != objects.cend(); ++it)
            paths << it.key().path();
        return paths;
    }

    // GetAll on the Sms interface. On an error reply the map stays empty and ADD_FAILURE records a
    // non-fatal failure naming the path. The test goes on, and the expectations that follow fail
    // on the empty map.
    QVariantMap Properties(const QString &path)
    {
        const QDBusMessage reply =
            Call(path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"), {kSms});
        QVariantMap properties;
        reply.arguments().value(0).value<QDBusArgument>() >> properties;
        if (reply.type() != QDBusMessage::ReplyMessage)
            ADD_FAILURE() << path.toStdString() << ": " << reply.errorMessage().toStdString();
        return properties;
    }

    // Messaging.List of the given modem, as a list of path strings. After the modem is re-added,
    // it shows which path its stored texts now have.
    QStringList List(const QString &modem)
    {
        const QDBusMessage reply = Call(modem, kMessaging, QStringLiteral("List"));
        QList<QDBusObjectPath> paths;
        reply.arguments().value(0).value<QDBusArgument>() >> paths;
        QStringList list;
        for (const QDBusObjectPath &p : paths)
            list << p.path();
        return list;
    }

    // The empty path subscribes to signals from every object of the service. Call this before the
    // action under test, since signals sent earlier are not logged.
    void Listen(SignalLog *log)
    {
        bus.Connection().connect(kManagerService, QString(), kMessaging, QStringLiteral("Added"), log,
                                 SLOT(OnAdded(QDBusMessage)));
        bus.Connection().connect(kManagerService, QString(), QStringLiteral("org.freedesktop.DBus.Properties"),
                                 QStringLiteral("PropertiesChanged"), log, SLOT(OnPropertiesChanged(QDBusMessage)));
    }
};

}  // namespace

// Create takes the daemon's lower-case keys and nothing else; what it makes is a text
// in state 0 (unknown), a submit, announced as not received, with every property.
TEST_F(MockTest, CreateTakesTheDaemonsKeysOnly)
{
    // The first modem of a run is numbered 0, as PathsHoldWithinOneRunOnly checks.
    const QString modem = kRoot + QStringLiteral("/Modem/0");
    const struct {
        const char *name;       // what is given
        QVariantMap properties; // Create's dictionary
        bool made;              // false: refused with InvalidArgs
    } cases[] = {
        {"number and text", Props({{"number", QStringLiteral("+15550100")}, {"text", QStringLiteral("hi")}}), true},
        {"and a delivery report", Props({{"number", QStringLiteral("+15550100")}, {"text", QStringLiteral("hi")},
                                       {"delivery-report-request", true}}), true},
        {"number and data", Props({{"number", QStringLiteral("+15550100")}, {"data", QByteArray("\x01\x02", 2)}}), true},
        {"the Sms interface's names", Props({{"Number", QStringLiteral("+15550100")}, {"Text", QStringLiteral("hi")}}),
         false},
        {"an unknown key", Props({{"number", QStringLiteral("+15550100")}, {"text", QStringLiteral("hi")},
                                {"colour", QStringLiteral("red")}}), false},
        {"no number", Props({{"text", QStringLiteral("hi")}}), false},
        {"neither text nor data", Props({{"number", QStringLiteral("+15550100")}}), false},
        {"text and data", Props({{"number", QStringLiteral("+15550100")}, {"text", QStringLiteral("hi")},
                               {"data", QByteArray("\x01", 1)}}), false},
    };
    SignalLog log;
    Listen(&log);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // a{sv}: QtDBus puts each value in a variant of its own type.
        const QDBusMessage reply = Call(modem, kMessaging, QStringLiteral("Create"), {c.properties});
        // A refused Create must return the InvalidArgs error name; nothing further is checked for
        // that case.
        if (!c.made) {
            EXPECT_EQ(reply.errorName(), kInvalidArgs);
            continue;
        }
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        const QString path = reply.arguments().value(0).value<QDBusObjectPath>().path();
        const QVariantMap p = Properties(path);
        EXPECT_EQ(p.value(QStringLiteral("State")).toUInt(), 0u);
        EXPECT_EQ(p.value(QStringLiteral("PduType")).toUInt(), 2u);
        // A dictionary without the key gives false from toBool(), so a text created without the
        // request must report false.
        EXPECT_EQ(p.value(QStringLiteral("DeliveryReportRequest")).toBool(),
                  c.properties.value(QStringLiteral("delivery-report-request")).toBool());
        // GetAll must list every one of these properties, even those the text never set. A
        // consumer reading one that is missing would otherwise be given nothing.
        for (const char *name : {"Number", "Text", "Data", "Timestamp", "DischargeTimestamp", "DeliveryState",
                                 "MessageReference", "SMSC", "Validity", "Class", "Storage"}) {
            EXPECT_TRUE(p.contains(QLatin1String(name))) << name;
        }
        EXPECT_EQ(p.value(QStringLiteral("Timestamp")).toString(), QString());
        // The log keeps the signals of earlier cases, so the wait is for the last Added to name
        // this case's path.
        ASSERT_TRUE(zvtest::WaitFor([&] { return !log.added.isEmpty() && log.added.constLast().first == path; },
                                    kWaitMs));
        // A text made by Create is announced as not received.
        EXPECT_FALSE(log.added.constLast().second);
    }
}

// Send sends a text once, and only one made here: a received text or one already sent
// is refused. The sent text turns to state 5 with its reference in one change.
TEST_F(MockTest, SendSendsOnlyWhatWasCreatedAndOnlyOnce)
{
    const QString modem = kRoot + QStringLiteral("/Modem/0");
    SignalLog log;
    Listen(&log);
    const QDBusMessage created =
        Call(modem, kMessaging, QStringLiteral("Create"),
             {QVariantMap{{QStringLiteral("number"), QStringLiteral("+15550100")},
                          {QStringLiteral("text"), QStringLiteral("once")}}});
    const QString path = created.arguments().value(0).value<QDBusObjectPath>().path();
    // The first Send of a created text must succeed.
    ASSERT_EQ(Call(path, kSms, QStringLiteral("Send")).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(zvtest::WaitFor([&] { return !log.changed.isEmpty(); }, kWaitMs));
    // The first change after Send must carry both State 5 and MessageReference. A listener that
    // sees State 5 can then read the reference from the same signal.
    EXPECT_EQ(log.changed.constFirst().value(QStringLiteral("State")).toUInt(), 5u);
    EXPECT_TRUE(log.changed.constFirst().contains(QStringLiteral("MessageReference")));
    // A second Send is refused with the daemon's exact message, which is compared as a string.
    EXPECT_EQ(Call(path, kSms, QStringLiteral("Send")).errorMessage(),
              QStringLiteral("This SMS was already sent, cannot send it again"));
    const QStringList received = mock.Receive({{QStringLiteral("Number"), QStringLiteral("+15550101")},
                                               {QStringLiteral("Text"), QStringLiteral("in")}},
                                              true);
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(Call(received.front(), kSms, QStringLiteral("Send")).errorMessage(),
              QStringLiteral("This SMS was received, cannot send it"));
    // Only the one successful Send is counted; the two refused calls add nothing to Sent().
    EXPECT_EQ(mock.Sent().size(), 1);
}

// What the daemon offers of texts arriving: every property (Timestamp "" when the
// network gave none), Added(path, true), and a multi-part text completing with its Text
// and State in one PropertiesChanged; texts are no objects of the object manager.
TEST_F(MockTest, ArrivingTextsLookAsTheDaemonsDo)
{
    SignalLog log;
    Listen(&log);
    const QStringList paths = mock.Receive({{QStringLiteral("Number"), QStringLiteral("+15550102")},
                                            {QStringLiteral("Text"), QStringLiteral("part one")},
                                            {QStringLiteral("State"), 2u}},
                                           true);
    ASSERT_EQ(paths.size(), 1);
    const QVariantMap p = Properties(paths.front());
    // Timestamp is present even though no network time was given, and it is the empty string.
    EXPECT_TRUE(p.contains(QStringLiteral("Timestamp")));
    EXPECT_EQ(p.value(QStringLiteral("Timestamp")).toString(), QString());
    ASSERT_TRUE(zvtest::WaitFor([&] { return !log.added.isEmpty(); }, kWaitMs));
    EXPECT_EQ(log.added.constFirst(), qMakePair(paths.front(), true));
    // Only the modem is exported by the object manager. The text just received must not show up as
    // a managed object.
    EXPECT_EQ(ManagedObjects(), QStringList{kRoot + QStringLiteral("/Modem/0")});

    // Text and State are changed in one call. The daemon reports them in a single
    // PropertiesChanged, and exactly one is expected next.
    ASSERT_TRUE(mock.SetSmsProperties(paths.front(), {{QStringLiteral("Text"), QStringLiteral("part one, part two")},
                                                      {QStringLiteral("State"), 3u}}));
    ASSERT_TRUE(zvtest::WaitFor([&] { return !log.changed.isEmpty(); }, kWaitMs));
    ASSERT_EQ(log.changed.size(), 1);
    EXPECT_EQ(log.changed.constFirst().value(QStringLiteral("Text")).toString(), QStringLiteral("part one, part two"));
    EXPECT_EQ(log.changed.constFirst().value(QStringLiteral("State")).toUInt(), 3u);
}

// Paths hold within one run of the daemon only: a modem plugged in again is a new
// modem object whose stored texts are new text objects, and a new run numbers modems
// and texts from 0 again.
TEST_F(MockTest, PathsHoldWithinOneRunOnly)
{
    const QString modem0 = kRoot + QStringLiteral("/Modem/0");
    const QVariantMap text{{QStringLiteral("Number"), QStringLiteral("+15550103")},
                           {QStringLiteral("Text"), QStringLiteral("a")}};
    // The first text of a run is numbered 0.
    ASSERT_EQ(mock.Receive(text, false), QStringList{kRoot + QStringLiteral("/SMS/0")});
    const QStringList before = List(modem0);
    ASSERT_EQ(before.size(), 1);
    // Removing and adding the modem stands for unplugging and plugging it in. The new modem object
    // is numbered 1; number 0 is not reused.
    ASSERT_TRUE(mock.RemoveModem());
    ASSERT_TRUE(mock.AddModem());
    const QString modem1 = kRoot + QStringLiteral("/Modem/1");
    EXPECT_EQ(ManagedObjects(), QStringList{modem1});
    const QStringList after = List(modem1);
    ASSERT_EQ(after.size(), 1);
    // The stored text is reached through a new object path, yet it keeps its content, as the next
    // check shows.
    EXPECT_NE(after.front(), before.front());
    EXPECT_EQ(Properties(after.front()).value(QStringLiteral("Text")).toString(), QStringLiteral("a"));

    // Stopping and starting the mock on the same bus acts as a new daemon run. Problem() explains
    // a failed start.
    mock.Stop();
    ASSERT_TRUE(mock.Start(bus.Address(), bus.Connection())) << mock.Problem().toStdString();
    // In a new run the modem numbering starts again from 0, and so does the numbering of texts.
    EXPECT_EQ(ManagedObjects(), QStringList{modem0});
    EXPECT_EQ(mock.Receive(text, false), QStringList{kRoot + QStringLiteral("/SMS/0")});
}

#include "mock_test.moc"
