// Starting on the stored copy of the conversation list: a start may show the copy
// only when it is exactly what the full load then shows, row by row.
#include "shell/app.h"

#include "model/conversationsummary.h"
#include "model/modeltables.h"
#include "platform/mapi/devicestore.h"
#include "platform/mapi/mapidefs.h"
#include "platform/mapi/mapienvironment.h"
#include "platform/mapi/propvalue.h"
#include "platform/mapi/storedatabase.h"
#include "platform/modem/modeminbox.h"
#include "platform/modem/modemsms.h"
#include "platform/pim/pimconnection.h"
#include "platform/pim/pimvolumewriter.h"
#include "platform/ui/messageboxrecorder.h"
#include "render/conversationrowdelegate.h"
#include "resources/menuresources.h"
#include "shell/listrows.h"
#include "shell/mainwindow.h"
#include "shell/snapshotstart.h"
#include "store/listsnapshot.h"
#include "tempdevice.h"
#include "waitfor.h"

#include <QFile>
#include <QListView>
#include <QProcess>
#include <QTest>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <time.h>

namespace zv {

// Rows print readably when a comparison fails.
void PrintTo(const ConversationSummary &row, std::ostream *out)
{
    *out << "{" << row.name.toStdString() << " / " << row.firstName.toStdString() << " " << row.lastName.toStdString()
         << " / " << row.number.toStdString() << " contact " << row.contactId << ":" << row.numberIndex << ", "
         << row.messageCount << " messages, last " << row.lastTime.month << "/" << row.lastTime.day << " "
         << row.lastTime.hour << ":" << row.lastTime.minute << (row.unread ? ", unread" : "") << "}";
}

}  // namespace zv

namespace {

using zv::ConversationSummary;
using zv::ScreenState;
using zvtest::WaitFor;

// One run of the program on `device`, from start-up until the load completed.
struct ProgramRun {
    explicit ProgramRun(const zvtest::TempDevice &device)
        : app(QStringList{"--device", device.Device().Path()}, boxes)
    {
        int code = 0;
        EXPECT_TRUE(app.CheckInstance(&code));
        EXPECT_TRUE(app.StartUp()) << app.FailedStep().toStdString();
        // Seen before any event ran: what the start showed without waiting for the load.
        firstState = app.Window()->Parts().screens.State();
        EXPECT_TRUE(WaitFor([this] { return app.Window()->Parts().screens.LoadCompleted(); }));
    }
    zv::SnapshotStart &Copy() { return app.Subsystems().Objects().listCopy; }
    // The rows of the full load, as the list shows them.
    std::vector<ConversationSummary> LoadedRows()
    {
        zv::ModelLock guard(app.Subsystems().Objects().model.lock);
        return zv::SummariesOf(app.Subsystems().Objects().model.conversations);
    }
    QListView &List() { return *app.Window()->Parts().children.conversationList; }

    zv::MessageBoxRecorder boxes;
    zv::App app;
    ScreenState firstState = ScreenState::Loading;
};

zv::mapi::StoredMessage Text(const QString &from, const QString &name, const QString &text, int64_t time, bool read)
{
    zv::mapi::StoredMessage m;
    m.senderAddress = from;
    m.senderName = name;
    m.subject = text;
    m.deliveryTime = time;
    m.flags = read ? zv::mapi::MSGFLAG_READ : 0;
    return m;
}

zv::mapi::StoredMessage SentText(const QString &to, const QString &name, const QString &text, int64_t time)
{
    zv::mapi::StoredMessage m;
    m.subject = text;
    m.deliveryTime = time;
    zv::mapi::StoredRecipient r;
    r.addrType = QStringLiteral("SMS");
    r.address = to;
    r.displayName = name;
    m.recipients.push_back(r);
    return m;
}

// File time of 2026-03-0D 12:00 UTC plus `minutes`.
int64_t At(int day, int minutes)
{
    return zv::mapi::FileTimeFromDateTime(QDateTime(QDate(2026, 3, day), QTime(12, 0), Qt::UTC))
        + int64_t(minutes) * 60 * 10'000'000;
}

std::unique_ptr<zv::mapi::DeviceStore> OpenStore(const zvtest::TempDevice &device)
{
    zv::mapi::MapiEnvironment env{device.Device(), nullptr, {}};
    std::unique_ptr<zv::mapi::DeviceStore> store;
    EXPECT_EQ(zv::mapi::DeviceStore::Create(env, &store), zv::S_OK);
    return store;
}

// Runs one SQL text on the device's store, as any other program could.
void StoreSql(const zvtest::TempDevice &device, const char *sql)
{
    std::unique_ptr<zv::mapi::StoreDatabase> db;
    ASSERT_EQ(zv::mapi::StoreDatabase::Open(device.FilePath("messages.db"), zv::DeviceDatabase::Mode::Existing, &db),
              zv::S_OK);
    ASSERT_TRUE(db->Exec(sql)) << sql;
}

void ContactsSql(const zvtest::TempDevice &device, const char *sql)
{
    auto volume = zv::PimConnection::Open(device.FilePath("pim.vol"), zv::PimConnection::Mode::CreateReadWrite);
    ASSERT_TRUE(volume);
    ASSERT_TRUE(volume->Exec(sql)) << sql;
}

void Zvdevice(const zvtest::TempDevice &device, const QStringList &args)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral(ZVDEVICE_PATH), QStringList{"--device", device.Device().Path()} + args);
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << args.join(' ').toStdString();
}

QString WriteFile(const zvtest::TempDevice &device, const QString &name, const QByteArray &content)
{
    const QString path = device.FilePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

// A phone in use: two contacts, texts from three numbers (one unread), a sent text.
void MakeDevice(const zvtest::TempDevice &device)
{
    zv::PimVolumeWriter writer;
    ASSERT_EQ(writer.Open(device.FilePath("pim.vol")), zv::S_OK);
    writer.Begin();
    zv::PimContactRecord ann;
    ann.firstName = "Ann";
    ann.lastName = "Lee";
    ann.mobileTelephoneNumber = "+15550100";
    writer.AddContact(ann);
    zv::PimContactRecord bob;
    bob.firstName = "Bob";
    bob.mobileTelephoneNumber = "+15550101";
    writer.AddContact(bob);
    writer.Commit();
    std::unique_ptr<zv::mapi::DeviceStore> store = OpenStore(device);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->AddMessagesByRole({{zv::mapi::ROLE_INBOX, Text("+15550100", "Ann Lee", "hello", At(1, 0), true)},
                                        {zv::mapi::ROLE_INBOX, Text("+15550101", "Bob", "hi there", At(2, 5), false)},
                                        {zv::mapi::ROLE_INBOX, Text("+15550199", "Sam Who", "who is this", At(3, 0), true)},
                                        {zv::mapi::ROLE_SENT_ITEMS, SentText("+15550100", "Ann Lee", "yes", At(4, 30))}}),
              zv::S_OK);
}

// Submits a text to `to` as the program does (Drafts, flagged and recorded), and lets
// the device's messaging service handle it once, in its own process.
void SendThroughTheRunner(const zvtest::TempDevice &device, const QString &to)
{
    std::unique_ptr<zv::mapi::DeviceStore> store = OpenStore(device);
    ASSERT_TRUE(store);
    zv::mapi::StoredMessage m = SentText(to, to, "on its way", 0);
    m.flags = zv::mapi::MSGFLAG_SUBMIT;
    std::vector<QByteArray> entries;
    ASSERT_EQ(store->AddMessages(zv::mapi::ROLE_DRAFTS, {m}, &entries), zv::S_OK);
    store.reset();
    StoreSql(device, "INSERT INTO submissions(message_entry, submitted)"
                     " SELECT entry, 1 FROM messages ORDER BY id DESC LIMIT 1");
    Zvdevice(device, {"messaging", "--once"});
}

class TimeZone {
public:
    explicit TimeZone(const char *tz) { Set(tz); }
    ~TimeZone() { Set(m_old ? m_old->c_str() : nullptr); }
    static void Set(const char *tz)
    {
        if (tz)
            ::setenv("TZ", tz, 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> m_old = std::getenv("TZ") ? std::optional<std::string>(std::getenv("TZ"))
                                                          : std::nullopt;
};

struct ListChange {
    const char *name;                                       // what happened between the starts
    std::function<void(const zvtest::TempDevice &)> apply;  // does it, from outside the program
    bool copyStillTrue;  // the stored rows still are the loaded ones (the copy may be used)
    bool rowsChange;     // the loaded rows differ from the first start's
};

const ListChange kChanges[] = {
    {"nothing", [](const zvtest::TempDevice &) {}, true, false},
    {"a delivery (zvdevice deliver)",
     [](const zvtest::TempDevice &d) { Zvdevice(d, {"deliver", "--from", "+15550101", "another"}); }, false, true},
    {"a text from a modem",
     [](const zvtest::TempDevice &d) {
         std::unique_ptr<zv::modem::ModemInbox> inbox;
         ASSERT_EQ(zv::modem::ModemInbox::Open(d.Device(), &inbox), zv::S_OK);
         zv::modem::ModemSms sms;
         sms.state = 3;  // received
         sms.pduType = 1;
         sms.number = "+15550177";
         sms.text = "from the modem";
         sms.timestamp = "2026-03-05T10:00:00+00:00";
         sms.deliveredUtc = QDateTime(QDate(2026, 3, 5), QTime(10, 0), Qt::UTC);
         ASSERT_EQ(inbox->Store("modem-a", sms), zv::modem::ModemInbox::Outcome::Stored);
     },
     false, true},
    {"a send moved to Sent Items",
     [](const zvtest::TempDevice &d) { SendThroughTheRunner(d, "+15550199"); }, false, true},
    {"a failed send",
     [](const zvtest::TempDevice &d) {
         Zvdevice(d, {"set-transport", "refuse"});
         SendThroughTheRunner(d, "+15550188");
     },
     false, true},
    {"a delete",
     [](const zvtest::TempDevice &d) {
         StoreSql(d, "DELETE FROM messages WHERE subject = 'who is this'");
     },
     false, true},
    {"a read mark",
     [](const zvtest::TempDevice &d) { StoreSql(d, "UPDATE messages SET flags = flags | 1 WHERE subject = 'hi there'"); },
     false, true},
    {"a backup import",
     [](const zvtest::TempDevice &d) {
         const QString file = WriteFile(d, "backup.xml",
                                        "<?xml version='1.0' encoding='UTF-8'?>\n<smses count=\"1\">\n"
                                        "<sms address=\"+15550166\" date=\"1772800000000\" type=\"1\" "
                                        "body=\"imported\" read=\"0\"/>\n</smses>\n");
         Zvdevice(d, {"import-sms-backup", file});
     },
     false, true},
    {"a contacts import",
     [](const zvtest::TempDevice &d) {
         const QString file = WriteFile(d, "card.vcf",
                                        "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Who;Sam;;;\r\nFN:Sam Who\r\n"
                                        "TEL;TYPE=CELL:+15550199\r\nEND:VCARD\r\n");
         Zvdevice(d, {"import-vcard", file});
     },
     false, true},
    {"a contact renamed", [](const zvtest::TempDevice &d) { ContactsSql(d, "UPDATE contacts SET first_name = 'Anne'"); },
     false, true},
    {"SORTNEW turned off", [](const zvtest::TempDevice &d) { Zvdevice(d, {"set-option", "SORTNEW", "0"}); }, false, true},
    // Row formats are drawn from the stored values: the rows themselves stay.
    {"ONELINE changed", [](const zvtest::TempDevice &d) { Zvdevice(d, {"set-option", "ONELINE", "1"}); }, true, false},
    {"the time zone changed", [](const zvtest::TempDevice &) { TimeZone::Set("JST-9"); }, false, true},
    {"a schema upgrade",
     [](const zvtest::TempDevice &d) {
         // The store as the version before the counters left it; the next open upgrades it.
         StoreSql(d, "DROP TRIGGER list_count_message_insert; DROP TRIGGER list_count_message_update;"
                     " DROP TRIGGER list_count_message_delete; DROP TRIGGER list_count_recipient_insert;"
                     " DROP TRIGGER list_count_recipient_update; DROP TRIGGER list_count_recipient_delete;"
                     " DROP TRIGGER list_count_outbox_insert; DROP TRIGGER list_count_outbox_update;"
                     " DROP TRIGGER list_count_outbox_delete; DROP TABLE list_snapshot;"
                     " DROP TABLE list_counters; PRAGMA user_version = 4;");
     },
     false, false},
    {"a damaged copy", [](const zvtest::TempDevice &d) { StoreSql(d, "UPDATE list_snapshot SET body = substr(body, 1, 40)"); },
     false, false},
    {"a copy of another version",
     [](const zvtest::TempDevice &d) {
         StoreSql(d, "UPDATE list_snapshot SET stamp = replace(stamp, 'format 1', 'format 0')");
     },
     false, false},
};

// Every way the list can change between two starts: after each, the second start shows
// the stored rows only when they are exactly the rows its full load gives, and for a
// real change it does not use them at all. A copy that is damaged or written by another
// version is never trusted.
TEST(SnapshotStart, EveryChangeBetweenTwoStarts)
{
    for (const ListChange &change : kChanges) {
        SCOPED_TRACE(change.name);
        TimeZone zone("UTC0");
        zvtest::TempDevice device;
        MakeDevice(device);
        std::vector<ConversationSummary> before;
        {
            ProgramRun first(device);
            EXPECT_EQ(first.firstState, ScreenState::Loading);  // no copy yet
            EXPECT_FALSE(first.Copy().StartedWith());
            before = first.LoadedRows();
            ASSERT_EQ(before.size(), 3u);
            zv::SelectRow(first.List(), 1);
        }  // exit writes the copy
        change.apply(device);
        ProgramRun second(device);
        const std::optional<zv::StoredList> &shown = second.Copy().StartedWith();
        const std::vector<ConversationSummary> loaded = second.LoadedRows();
        EXPECT_EQ(bool(shown), change.copyStillTrue);
        EXPECT_EQ(second.firstState, shown ? ScreenState::Main : ScreenState::Loading);
        if (shown) {
            ASSERT_EQ(shown->rows.size(), loaded.size());
            for (size_t i = 0; i < loaded.size(); ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(shown->rows[i], loaded[i]);
            }
            EXPECT_EQ(shown->selected, 1);
            EXPECT_EQ(zv::SelectedRow(&second.List()), 1);  // the selection stays
            EXPECT_EQ(second.Copy().LastDifferingRow(), -1);
        }
        if (change.rowsChange)
            EXPECT_NE(loaded, before) << "the case changes nothing the list shows";
        else
            EXPECT_EQ(loaded, before);
        EXPECT_TRUE(second.boxes.Boxes().isEmpty());
    }
}

// On the stored list the keys work at once; Enter, which needs the loaded
// conversations, is kept (a loading mark shows) and opens the conversation the user
// chose once the load completes.
TEST(SnapshotStart, EnterWaitsForTheLoad)
{
    TimeZone zone("UTC0");
    zvtest::TempDevice device;
    MakeDevice(device);
    { ProgramRun first(device); }
    zv::MessageBoxRecorder boxes;
    zv::App app(QStringList{"--device", device.Device().Path()}, boxes);
    int code = 0;
    ASSERT_TRUE(app.CheckInstance(&code));
    ASSERT_TRUE(app.StartUp());
    zv::MainWindow &window = *app.Window();
    // No event has run yet, so the load's completion cannot have been handled.
    ASSERT_FALSE(window.Parts().screens.LoadCompleted());
    ASSERT_EQ(window.Parts().screens.State(), ScreenState::Main);
    QListView &list = *window.Parts().children.conversationList;
    QTest::keyClick(&list, Qt::Key_Down);
    EXPECT_EQ(zv::SelectedRow(&list), 1);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(window.Parts().screens.State(), ScreenState::Main);
    EXPECT_EQ(app.Subsystems().Objects().listCopy.DeferredCount(), 1);
    ASSERT_TRUE(WaitFor([&] { return window.Parts().screens.State() == ScreenState::ConversationView; }));
    zv::ModelLock guard(app.Subsystems().Objects().model.lock);
    const zv::Conversation *open = app.Subsystems().Objects().model.CurrentConversationRecord();
    ASSERT_TRUE(open);
    EXPECT_EQ(open->number, "+15550199");  // the second row: the second newest conversation
}

// A copy whose stamps match but whose rows are wrong (a change no stamp saw) is shown,
// then the loaded list replaces it in place, the selected conversation kept, and the
// row that differed is reported.
TEST(SnapshotStart, LoadReplacesRowsThatDiffer)
{
    TimeZone zone("UTC0");
    zvtest::TempDevice device;
    MakeDevice(device);
    std::vector<ConversationSummary> rows;
    zv::SnapshotStamps stamps;
    {
        ProgramRun first(device);
        rows = first.LoadedRows();
        zv::SelectRow(first.List(), 2);
        first.app.ShutDown();
        zv::ListSnapshot copy(device.FilePath("messages.db"));
        stamps = first.Copy().StampsNow();
        ASSERT_TRUE(copy.Read(stamps));
        rows[1].name = "Someone else";
        std::swap(rows[0], rows[2]);  // the selected conversation moved to the top
        ASSERT_TRUE(copy.Write(stamps, zv::StoredList{rows, 0}));
    }
    ProgramRun second(device);
    ASSERT_TRUE(second.Copy().StartedWith());
    EXPECT_EQ(second.Copy().StartedWith()->rows[1].name, "Someone else");
    EXPECT_EQ(second.Copy().LastDifferingRow(), 0);
    const std::vector<ConversationSummary> loaded = second.LoadedRows();
    const int selected = zv::SelectedRow(&second.List());
    ASSERT_GE(selected, 0);
    EXPECT_EQ(loaded[size_t(selected)].number, rows[0].number);  // the same conversation, at its loaded place
    EXPECT_EQ(selected, 2);
    // The row painter draws the model again.
    auto *painter = dynamic_cast<zv::ConversationRowDelegate *>(second.List().itemDelegate());
    ASSERT_TRUE(painter);
    EXPECT_EQ(painter->StandInRows(), nullptr);
}

// A start that cannot write (the first run) or has no store never shows a copy, and a
// first run writes one for the next start.
TEST(SnapshotStart, FirstRunLoadsAndWritesTheCopy)
{
    TimeZone zone("UTC0");
    zvtest::TempDevice device;
    MakeDevice(device);
    {
        ProgramRun first(device);
        EXPECT_FALSE(first.Copy().StartedWith());
    }
    ProgramRun second(device);
    ASSERT_TRUE(second.Copy().StartedWith());
    EXPECT_EQ(second.Copy().StartedWith()->rows.size(), 3u);
}

}  // namespace
