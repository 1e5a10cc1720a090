// The store commands run as a user runs them, in their own process: deliveries reach
// a running program's sink in order, and the backup import is all or nothing.
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapifunctions.h"
#include "store/storesession.h"
#include "contactsvolume.h"
#include "tempdevice.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <condition_variable>
#include <gtest/gtest.h>
#include "zvdevicerun.h"
#include <mutex>

using namespace zv;
using namespace zv::mapi;

namespace {

QString WriteBackup(const zvtest::TempDevice &device, const QByteArray &xml)
{
    const QString path = device.FilePath(QStringLiteral("backup.xml"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(xml);
    return path;
}

std::vector<ListedFolder> SmsFolders(const zvtest::TempDevice &device)
{
    std::unique_ptr<DeviceStore> store;
    EXPECT_EQ(DeviceStore::Create(MapiEnvironment{device.Device(), nullptr, {}}, &store), S_OK);
    std::vector<ListedFolder> all;
    EXPECT_EQ(store->List(&all), S_OK);
    std::vector<ListedFolder> sms;
    for (ListedFolder &f : all) {
        if (f.storeName == QLatin1String("SMS"))
            sms.push_back(std::move(f));
    }
    return sms;  // Inbox, Outbox, Sent Items, Drafts
}

size_t MessageCount(const zvtest::TempDevice &device)
{
    size_t count = 0;
    for (const ListedFolder &f : SmsFolders(device))
        count += f.messages.size();
    return count;
}

const QByteArray kGoodBackup = R"xml(<?xml version='1.0' encoding='UTF-8' standalone='yes' ?>
<!--File Created By SMS Backup & Restore-->
<smses count="5">
  <sms protocol="0" address="+15551234" date="1700000000000" type="1" subject="null" body="Hi &amp; welcome&#10;line two" toa="null" sc_toa="null" service_center="null" read="0" status="-1" locked="0" date_sent="0" readable_date="" contact_name="Alice" />
  <sms protocol="0" address="+15551234" date="1700000060000" type="2" subject="null" body="Hi back" read="1" status="-1" contact_name="Alice" />
  <sms protocol="0" address="+15557777" date="1700000120000" type="5" subject="null" body="failed" read="1" contact_name="(Unknown)" />
  <sms protocol="0" address="+15558888" date="1700000180000" type="6" subject="null" body="queued" read="1" contact_name="null" />
  <mms date="1700000200000" msg_box="1" address="+15551234"><parts><part seq="0" ct="image/jpeg"/></parts></mms>
  <sms protocol="0" address="+15559999" date="1700000240000" type="1" subject="null" body="unnamed" read="1" />
</smses>
)xml";

}  // namespace

// A delivery by zvdevice in another process reaches the running program's sink as a
// created report, in the order of the deliveries; opening the store again inside the
// program meanwhile (as reading the device's own number does) must not cut it off.
TEST(StoreCommands, DeliveriesFromAnotherProcessArriveInOrder)
{
    zvtest::TempDevice device;
    ASSERT_EQ(zvtest::RunZvdevice(device, {"init"}).exitCode, 0);
    std::mutex lock;
    std::condition_variable changed;
    std::vector<Notification> reports;
    StoreSessionContext context;
    context.env = MapiEnvironment{device.Device(), nullptr, {}};
    context.onNotify = [&](uint32_t count, const Notification *n) {
        std::lock_guard guard(lock);
        reports.insert(reports.end(), n, n + count);
        changed.notify_all();
    };
    StoreSession session(context);
    ASSERT_TRUE(session.LogOnToStore(nullptr));

    QStringList delivered;
    for (const char *text : {"one", "two", "three"}) {
        const zvtest::ToolRun run = zvtest::RunZvdevice(device, {"deliver", "--from", "+15551234", "--name", "Alice", text});
        ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
        delivered << run.out.trimmed().section(QLatin1Char(' '), 1);
        SmsAddress own;
        SmsGetPhoneNumber(context.env, &own);
    }
    std::unique_lock guard(lock);
    changed.wait_for(guard, std::chrono::seconds(5), [&] { return reports.size() >= 3; });
    ASSERT_EQ(reports.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(reports[i].ulEventType, fnevObjectCreated);
        EXPECT_EQ(reports[i].ulObjType, MAPI_MESSAGE);
        EXPECT_EQ(QString::fromLatin1(reports[i].entryId.toHex()), delivered[static_cast<qsizetype>(i)]);
    }
    guard.unlock();
    session.LogOffFromStore();
}

// A text that arrives without a name is named from the contacts, as the device's
// messaging system names it, so that its conversation keeps the contact after a restart:
// by deliver without --name and by an import without contact_name; a given name stands,
// and a number no named contact has keeps the number.
TEST(StoreCommands, SendersWithoutANameAreNamedFromTheContacts)
{
    zvtest::TempDevice device;
    ASSERT_EQ(zvtest::RunZvdevice(device, {"init"}).exitCode, 0);
    PimContactRecord anna;
    anna.firstName = QStringLiteral("Anna");
    anna.lastName = QStringLiteral("Berg");
    anna.sortName = QStringLiteral("Berg, Anna");
    anna.mobileTelephoneNumber = QStringLiteral("+46 70 123 45 67");
    PimContactRecord shop;
    shop.sortName = QStringLiteral("Corner Shop");
    shop.homeTelephoneNumber = QStringLiteral("+15551234");
    zvtest::WriteContactsVolume(device, {anna, shop});

    for (const QStringList &args : {QStringList{"--from", "+46701234567", "delivered"},
                                    QStringList{"--from", "0046 70-123 45 67", "dialled"},
                                    QStringList{"--from", "+46701234567", "--name", "Boss", "named"},
                                    QStringList{"--from", "+15551234", "shop"}}) {
        const zvtest::ToolRun run = zvtest::RunZvdevice(device, QStringList{"deliver"} + args);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    }
    const QByteArray backup = R"xml(<smses count="2">
  <sms address="+46701234567" date="1700000000000" type="1" body="imported" read="1" contact_name="null" />
  <sms address="+46701234567" date="1700000060000" type="1" body="imported, named" read="1" contact_name="Anna B." />
</smses>)xml";
    const zvtest::ToolRun run = zvtest::RunZvdevice(device, {"import-sms-backup", WriteBackup(device, backup)});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    QMap<QString, QString> senders;
    const auto folders = SmsFolders(device);  // kept: the loop below reads into it
    ASSERT_FALSE(folders.empty());
    for (const ListedMessage &lm : folders[0].messages)
        senders.insert(lm.message.subject, lm.message.senderName);
    const QMap<QString, QString> expected = {
        {"delivered", "Anna Berg"}, {"dialled", "Anna Berg"}, {"named", "Boss"},
        {"shop", "+15551234"}, {"imported", "Anna Berg"}, {"imported, named", "Anna B."},
    };
    EXPECT_EQ(senders, expected);
}

// deliver's options become the message's properties; bad options are refused.
TEST(StoreCommands, DeliverOptions)
{
    zvtest::TempDevice device;
    ASSERT_EQ(zvtest::RunZvdevice(device, {"init"}).exitCode, 0);
    ASSERT_EQ(zvtest::RunZvdevice(device, {"deliver", "--from", "+1555", "--time", "2026-03-01T10:00:00Z", "--read", "--attachment",
                           "picture", "message"}).exitCode, 0);
    ASSERT_EQ(zvtest::RunZvdevice(device, {"deliver", "--from", "+1666", "--time", "1700000000", "plain"}).exitCode, 0);
    const std::vector<ListedFolder> folders = SmsFolders(device);
    ASSERT_EQ(folders[0].messages.size(), 2u);
    const StoredMessage &withAll = folders[0].messages[0].message;
    EXPECT_EQ(withAll.subject, QStringLiteral("picture message"));
    EXPECT_EQ(withAll.senderName, QStringLiteral("+1555"));  // no --name: the number
    EXPECT_EQ(withAll.flags, MSGFLAG_READ | MSGFLAG_HASATTACH);
    EXPECT_EQ(DateTimeFromFileTime(withAll.deliveryTime), QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));
    const StoredMessage &plain = folders[0].messages[1].message;
    EXPECT_EQ(plain.flags, 0);
    EXPECT_EQ(DateTimeFromFileTime(plain.deliveryTime).toSecsSinceEpoch(), 1700000000);

    const struct {
        const char *name;
        QStringList args;
        const char *detail;  // part of the message
    } bad[] = {
        {"no number", {"deliver", "text"}, "--from"},
        {"bad time", {"deliver", "--from", "+1", "--time", "yesterday", "x"}, "neither ISO 8601"},
        {"unknown option", {"deliver", "--from", "+1", "--urgent", "x"}, "unknown option"},
        {"past the last file time", {"deliver", "--from", "+1", "--time", "910692730086", "x"}, "outside the dates"},
        {"far future", {"deliver", "--from", "+1", "--time", "9235016510454775", "x"}, "outside the dates"},
        {"beyond 64 bits", {"deliver", "--from", "+1", "--time", "99999999999999999999", "x"}, "outside the dates"},
        {"before 1601", {"deliver", "--from", "+1", "--time", "1600-12-31T23:59:59Z", "x"}, "outside the dates"},
    };
    for (const auto &b : bad) {
        SCOPED_TRACE(b.name);
        const zvtest::ToolRun run = zvtest::RunZvdevice(device, b.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(QLatin1String(b.detail))) << qPrintable(run.err);
    }
    EXPECT_EQ(MessageCount(device), 2u);
}

// The last second a file time holds is still a date deliver accepts, kept exactly.
TEST(StoreCommands, DeliverAcceptsTheLastFileTimeSecond)
{
    zvtest::TempDevice device;
    ASSERT_EQ(zvtest::RunZvdevice(device, {"init"}).exitCode, 0);
    const zvtest::ToolRun run = zvtest::RunZvdevice(device, {"deliver", "--from", "+1", "--time", "910692730085", "late"});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    const std::vector<ListedFolder> folders = SmsFolders(device);
    ASSERT_EQ(folders[0].messages.size(), 1u);
    EXPECT_EQ(DateTimeFromFileTime(folders[0].messages[0].message.deliveryTime).toSecsSinceEpoch(), 910692730085);
}

// A backup lands in the right folders: received in the Inbox, sent in Sent Items and
// failed or queued in the Outbox, with the address as recipient; MMS are skipped.
TEST(StoreCommands, ImportPlacesEachKind)
{
    zvtest::TempDevice device;
    ASSERT_EQ(zvtest::RunZvdevice(device, {"init"}).exitCode, 0);
    const zvtest::ToolRun run = zvtest::RunZvdevice(device, {"import-sms-backup", WriteBackup(device, kGoodBackup)});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_EQ(run.out.trimmed(), QStringLiteral("imported 5 messages (skipped 1 MMS)"));
    const std::vector<ListedFolder> f = SmsFolders(device);
    ASSERT_EQ(f.size(), 4u);
    ASSERT_EQ(f[0].messages.size(), 2u);  // Inbox, newest first
    EXPECT_EQ(f[0].messages[0].message.senderName, QStringLiteral("+15559999"));
    const StoredMessage &alice = f[0].messages[1].message;
    EXPECT_EQ(alice.subject, QStringLiteral("Hi & welcome\nline two"));
    EXPECT_EQ(alice.senderName, QStringLiteral("Alice"));
    EXPECT_EQ(alice.senderAddress, QStringLiteral("+15551234"));
    EXPECT_EQ(alice.flags & MSGFLAG_READ, 0);
    EXPECT_EQ(DateTimeFromFileTime(alice.deliveryTime).toMSecsSinceEpoch(), 1700000000000);

    ASSERT_EQ(f[1].messages.size(), 2u);  // Outbox: failed and queued
    ASSERT_EQ(f[2].messages.size(), 1u);  // Sent Items
    const StoredMessage &sent = f[2].messages[0].message;
    EXPECT_EQ(sent.senderAddress, QStringLiteral("+15550100"));
    ASSERT_EQ(sent.recipients.size(), 1u);
    EXPECT_EQ(sent.recipients[0].address, QStringLiteral("+15551234"));
    EXPECT_EQ(sent.recipients[0].displayName, QStringLiteral("Alice"));
    EXPECT_EQ(sent.recipients[0].addrType, QStringLiteral("SMS"));
    for (const ListedMessage &m : f[1].messages) {
        ASSERT_EQ(m.message.recipients.size(), 1u);
        EXPECT_TRUE(m.message.recipients[0].displayName.isEmpty());  // "(Unknown)" and "null"
        EXPECT_TRUE(m.message.flags & MSGFLAG_UNSENT);
    }
    EXPECT_EQ(f[3].messages.size(), 0u);
}

// A malformed backup is refused whole: the message names the line of the problem and
// not one message of the file is stored, not even those before the fault.
TEST(StoreCommands, ImportRefusesMalformedFileWhole)
{
    const QByteArray head = "<?xml version='1.0' encoding='UTF-8'?>\n<smses count=\"3\">\n"
                            "<sms address=\"+1\" date=\"1700000000000\" type=\"1\" body=\"fine\" read=\"1\"/>\n";
    const struct {
        const char *name;
        QByteArray xml;
        int line;            // line the message must name
        const char *detail;  // part of the message
    } cases[] = {
        {"unclosed element", head + "<sms address=\"+2\" date=\"1\" type=\"1\" body=\"x\"\n</smses>\n", 5, ""},
        {"missing body", head + "<sms address=\"+2\" date=\"1\" type=\"1\"/>\n</smses>\n", 4, "body"},
        {"bad date", head + "<sms address=\"+2\" date=\"soon\" type=\"1\" body=\"x\"/>\n</smses>\n", 4, "date"},
        {"date past file times", head + "<sms address=\"+2\" date=\"9235016510454775\" type=\"1\" body=\"x\"/>\n</smses>\n", 4, "date '9235016510454775' is past"},
        {"unknown type", head + "<sms address=\"+2\" date=\"1\" type=\"7\" body=\"x\"/>\n</smses>\n", 4, "type"},
        {"bad read", head + "<sms address=\"+2\" date=\"1\" type=\"1\" body=\"x\" read=\"yes\"/>\n</smses>\n", 4, "read"},
        {"empty address", head + "<sms address=\" \" date=\"1\" type=\"1\" body=\"x\"/>\n</smses>\n", 4, "address"},
        {"truncated", head, 4, ""},
        {"wrong root", "<?xml version='1.0'?>\n<calls>\n</calls>\n", 2, "smses"},
        {"text after root", head + "</smses>\n<smses/>\n", 5, ""},
    };
    zvtest::TempDevice device;
    ASSERT_EQ(zvtest::RunZvdevice(device, {"init"}).exitCode, 0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const zvtest::ToolRun run = zvtest::RunZvdevice(device, {"import-sms-backup", WriteBackup(device, c.xml)});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.err.contains(QStringLiteral("line %1:").arg(c.line))) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QLatin1String(c.detail))) << qPrintable(run.err);
        EXPECT_TRUE(run.err.contains(QLatin1String("nothing was imported"))) << qPrintable(run.err);
        EXPECT_EQ(MessageCount(device), 0u);
    }
    EXPECT_EQ(zvtest::RunZvdevice(device, {"import-sms-backup", device.FilePath(QStringLiteral("missing.xml"))}).exitCode, 1);
}

// list shows every folder of every store with its messages.
TEST(StoreCommands, ListShowsFoldersAndMessages)
{
    zvtest::TempDevice device;
    ASSERT_EQ(zvtest::RunZvdevice(device, {"init"}).exitCode, 0);
    ASSERT_EQ(zvtest::RunZvdevice(device, {"import-sms-backup", WriteBackup(device, kGoodBackup)}).exitCode, 0);
    const zvtest::ToolRun run = zvtest::RunZvdevice(device, {"list"});
    ASSERT_EQ(run.exitCode, 0);
    for (const char *expected : {"E-mail/Inbox (0)", "SMS/Inbox (2)", "SMS/Outbox (2)", "SMS/Sent Items (1)",
                                 "SMS/Drafts (0)", "from +15551234 (Alice)  unread", "to +15551234 (Alice)",
                                 "\"Hi back\""}) {
        EXPECT_TRUE(run.out.contains(QLatin1String(expected))) << expected << "\n" << qPrintable(run.out);
    }
}

// Real backups carry emoji as surrogate reference pairs, in bodies and contact names;
// such a file must import whole with the emoji intact, and a lone half (a phone cut a
// message in the middle of an emoji) is shown as U+FFFD and counted in the summary.
TEST(StoreCommands, ImportReadsEmojiAsPhonesWriteThem)
{
    const QByteArray xml = R"xml(<?xml version='1.0' encoding='UTF-8' standalone='yes' ?>
<!--File Created By SMS Backup & Restore v10.20.002 on 16/12/2026 09:41:07-->
<?xml-stylesheet type="text/xsl" href="sms.xsl"?>
<smses count="2" backup_set="0a1b" backup_date="1765878067000" type="full">
  <sms protocol="0" address="+15551234" date="1700000000000" type="1" subject="null" body="Party tonight &#55357;&#56832;&#55356;&#57225; at Zo&#235;'s" toa="null" sc_toa="null" service_center="+15550000" read="1" status="-1" locked="0" date_sent="1700000000000" sub_id="1" readable_date="14 Nov 2023 23:13:20" contact_name="Zo&#235; &#55357;&#56469;" />
  <sms protocol="0" address="+15551234" date="1700000060000" type="2" subject="null" body="See you &#55357;" toa="null" sc_toa="null" service_center="null" read="1" status="-1" locked="0" date_sent="0" sub_id="1" readable_date="14 Nov 2023 23:14:20" contact_name="Zo&#235; &#55357;&#56469;" />
</smses>
)xml";
    zvtest::TempDevice device;
    ASSERT_EQ(zvtest::RunZvdevice(device, {"init"}).exitCode, 0);
    const zvtest::ToolRun run = zvtest::RunZvdevice(device, {"import-sms-backup", WriteBackup(device, xml)});
    ASSERT_EQ(run.exitCode, 0) << qPrintable(run.err);
    EXPECT_EQ(run.out.trimmed(), QStringLiteral("imported 2 messages (1 unpaired surrogate reference(s) replaced with U+FFFD)"));
    const std::vector<ListedFolder> f = SmsFolders(device);
    ASSERT_EQ(f[0].messages.size(), 1u);
    const StoredMessage &received = f[0].messages[0].message;
    EXPECT_EQ(received.subject, QStringLiteral("Party tonight \U0001F600\U0001F389 at Zo\u00EB's"));
    EXPECT_EQ(received.senderName, QStringLiteral("Zo\u00EB \U0001F495"));
    ASSERT_EQ(f[2].messages.size(), 1u);
    const StoredMessage &sent = f[2].messages[0].message;
    EXPECT_EQ(sent.subject, QStringLiteral("See you \uFFFD"));
    ASSERT_EQ(sent.recipients.size(), 1u);
    EXPECT_EQ(sent.recipients[0].displayName, QStringLiteral("Zo\u00EB \U0001F495"));
}
