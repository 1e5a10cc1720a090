#include "contacts/contactsconnection.h"
#include "contacts/contacttable.h"
#include "model/conversationgrouper.h"
#include "model/groupinglistener.h"
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace zv;

namespace {

struct QuietListener : GroupingListener {
    void ConversationListChanged() override {}
    void WaitCursor(bool) override {}
};

// A model and its grouper without contacts (nothing here depends on them).
struct Side {
    ModelTables model;
    ContactTable contacts;
    ContactsConnection connection;
    Settings settings;
    QuietListener listener;
    ConversationGrouper grouper{model, contacts, connection, settings, &listener};
};

// One message as a folder reader hands it over.
struct Input {
    QString name;
    QString number;
    QString body;
    SystemTime time;
    int unread = 0;
    int kind = MESSAGE_RECEIVED;
    bool live = false;
};

void Add(Side &side, const Input &m)
{
    side.grouper.AddMessage(m.name, m.number, m.body, m.time, m.body.toUtf8(), m.unread, m.kind, m.live);
}

// Every field the screens read, one line per conversation and one per message.
std::vector<std::string> Dump(const ModelTables &model)
{
    std::vector<std::string> lines;
    for (const Conversation &c : model.conversations) {
        lines.push_back(QStringLiteral("[%1] <%2> contact %3").arg(c.name, c.number).arg(c.contactId).toStdString());
        for (const TextMessage &m : c.messages)
            lines.push_back(QStringLiteral("  #%1 %2 %3-%4-%5 %6:%7:%8.%9 k%10 u%11 h%12")
                                .arg(m.idIndex)
                                .arg(m.body.Text())
                                .arg(m.time.year)
                                .arg(m.time.month)
                                .arg(m.time.day)
                                .arg(m.time.hour)
                                .arg(m.time.minute)
                                .arg(m.time.second)
                                .arg(m.time.milliseconds)
                                .arg(m.kind)
                                .arg(m.unread)
                                .arg(m.cachedHeight)
                                .toStdString());
    }
    return lines;
}

// Reports the first line where the two models differ, not two walls of text.
void ExpectSameModel(const ModelTables &plain, const ModelTables &bulk)
{
    const std::vector<std::string> a = Dump(plain);
    const std::vector<std::string> b = Dump(bulk);
    const auto diff = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
    if (diff.first == a.end() && diff.second == b.end())
        return;
    ADD_FAILURE() << "first difference at line " << (diff.first - a.begin()) << "\n  plain: "
                  << (diff.first == a.end() ? std::string("(end)") : *diff.first)
                  << "\n  bulk:  " << (diff.second == b.end() ? std::string("(end)") : *diff.second);
}

// Numbers that match each other loosely, by containment and ignoring case, so that
// which conversation a number joins depends on the table order: "123" joins
// "abc123xyz" until "q123" (created later, sorted in front by name) takes it over.
const QStringList kNumbers = {
    QStringLiteral("+15551234567"), QStringLiteral("5551234567"),   QStringLiteral("15551234567"),
    QStringLiteral("(555) 123-4567"), QStringLiteral("555.123.4567"), QStringLiteral("ann@example.org"),
    QStringLiteral("ANN@example.org"), QStringLiteral("Ann@Example.Org"), QStringLiteral("abc123xyz"),
    QStringLiteral("123"),          QStringLiteral("q123"),          QStringLiteral("Q123"),
    QStringLiteral("x123"),         QString(),                       QStringLiteral("24273"),
    QStringLiteral("2427"),         QStringLiteral("242"),           QStringLiteral("+4477009001"),
    QStringLiteral("077009001"),    QStringLiteral("0777"),          QStringLiteral("777"),
};
const QStringList kNames = {
    QStringLiteral("ann"), QStringLiteral("Ann"), QStringLiteral("bob"), QStringLiteral("Bob"),
    QStringLiteral("carl"), QString(), QStringLiteral("Zed"), QStringLiteral("amy"),
};

struct Scenario {
    const char *name;
    int folders;          // newest-first runs read one after the other
    int perFolder;        // messages in each run
    int seconds;          // distinct seconds the times fall in: few seconds, many ties
    int prefilled;        // messages grouped the plain way before the bracket opens
    bool unsortedPrefill; // the first conversation's messages put out of time order first
    bool liveInside;      // a live message arrives half way through the bracket
};

void PrintTo(const Scenario &s, std::ostream *out) { *out << s.name; }

// What a full load hands over: each folder newest first (ties in any order), several
// names and kinds, many messages sharing a second.
std::vector<Input> MakeLoad(const Scenario &s, std::mt19937 &random, int &serial)
{
    std::vector<Input> all;
    for (int folder = 0; folder < s.folders; ++folder) {
        std::vector<Input> run;
        for (int k = 0; k < s.perFolder; ++k) {
            Input m;
            m.name = kNames.at(int(random() % kNames.size()));
            m.number = kNumbers.at(int(random() % kNumbers.size()));
            m.body = QStringLiteral("m%1").arg(serial++);
            const int second = int(random() % unsigned(s.seconds));
            m.time = SystemTime{2026, 3, 0, 1, uint16_t(second / 3600), uint16_t(second / 60 % 60),
                                uint16_t(second % 60), uint16_t(random() % 3 * 400)};
            m.unread = int(random() % 2);
            m.kind = folder % 3;
            run.push_back(m);
        }
        // Newest first to the millisecond, as the store sorts; equal times keep their
        // random order.
        std::stable_sort(run.begin(), run.end(), [](const Input &a, const Input &b) {
            const int bySecond = CompareToSecond(a.time, b.time);
            return bySecond != 0 ? bySecond > 0 : a.time.milliseconds > b.time.milliseconds;
        });
        all.insert(all.end(), run.begin(), run.end());
    }
    return all;
}

class BulkLoad : public ::testing::TestWithParam<Scenario> {};

}  // namespace

// The full load's bracket appends and orders once; every conversation must still come
// out exactly as adding the messages one at a time puts them (order of same-second
// texts, which conversation a loosely matching number joins, the table order), or the
// screens show other conversations than a plain load would.
TEST_P(BulkLoad, GivesThePlainOrder)
{
    const Scenario &s = GetParam();
    for (unsigned seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        int serial = 0;
        const Scenario prefillShape{"", 1, s.prefilled, s.seconds, 0, false, false};
        const std::vector<Input> before = MakeLoad(prefillShape, random, serial);
        std::vector<Input> load = MakeLoad(s, random, serial);
        if (s.liveInside) {
            Input &live = load[load.size() / 2];
            live.live = true;
        }
        Side plain;
        Side bulk;
        for (Side *side : {&plain, &bulk}) {
            for (std::size_t k = 0; k < before.size(); ++k) {
                Input m = before[k];
                m.live = k % 5 == 4;  // some conversations start live: appended, contact looked up
                Add(*side, m);
            }
            if (s.unsortedPrefill && side->model.conversations.Count() > 0) {
                auto &messages = side->model.conversations.At(0).messages;
                std::reverse(messages.begin(), messages.end());
            }
        }
        for (const Input &m : load)
            Add(plain, m);
        bulk.grouper.BeginBulkLoad();
        for (const Input &m : load)
            Add(bulk, m);
        EXPECT_EQ(bulk.grouper.InBulkLoad(), !s.liveInside);
        bulk.grouper.EndBulkLoad();
        EXPECT_FALSE(bulk.grouper.InBulkLoad());
        ExpectSameModel(plain.model, bulk.model);

        // After the bracket the plain rules apply again, live and loaded.
        const Scenario afterShape{"", 1, 8, s.seconds, 0, false, false};
        std::vector<Input> after = MakeLoad(afterShape, random, serial);
        for (std::size_t k = 0; k < after.size(); ++k)
            after[k].live = k % 2 == 0;
        for (Side *side : {&plain, &bulk})
            for (const Input &m : after)
                Add(*side, m);
        ExpectSameModel(plain.model, bulk.model);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, BulkLoad,
                         ::testing::Values(
                             // name, folders, perFolder, seconds, prefilled, unsorted, live
                             Scenario{"OneFolderFewSeconds", 1, 200, 6, 0, false, false},
                             Scenario{"ThreeFoldersManyTies", 3, 150, 20, 0, false, false},
                             Scenario{"SpreadTimes", 3, 120, 5000, 0, false, false},
                             Scenario{"Prefilled", 3, 100, 10, 40, false, false},
                             Scenario{"PrefilledOutOfOrder", 2, 100, 10, 40, true, false},
                             Scenario{"LiveMessageInside", 3, 100, 10, 20, false, true}),
                         [](const ::testing::TestParamInfo<Scenario> &info) { return std::string(info.param.name); });

// Whatever needs the messages in order (a live message, the sort by last message, a
// move to the top) closes the bracket first, so it never sees a half-loaded order.
TEST(BulkLoadBracket, ClosesBeforeTheOrderIsUsed)
{
    struct Case {
        const char *name;
        std::function<void(Side &)> use;
    };
    const Case cases[] = {
        {"live message", [](Side &s) {
             Add(s, Input{QStringLiteral("Ann"), QStringLiteral("+15550001"), QStringLiteral("live"),
                          SystemTime{2026, 3, 0, 9, 0, 0, 0, 0}, 1, MESSAGE_RECEIVED, true});
         }},
        {"sort", [](Side &s) { s.grouper.SortConversationsByLastMessage(); }},
        {"move to top", [](Side &s) { s.grouper.MoveConversationToTop(1); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Side plain;
        Side bulk;
        const std::vector<Input> load = {
            {QStringLiteral("Ann"), QStringLiteral("+15550001"), QStringLiteral("a3"), SystemTime{2026, 3, 0, 3, 0, 0, 0, 0}},
            {QStringLiteral("Bo"), QStringLiteral("+15550002"), QStringLiteral("b2"), SystemTime{2026, 3, 0, 2, 0, 0, 0, 0}},
            {QStringLiteral("Ann"), QStringLiteral("+15550001"), QStringLiteral("a1"), SystemTime{2026, 3, 0, 1, 0, 0, 0, 0}},
            {QStringLiteral("Bo"), QStringLiteral("+15550002"), QStringLiteral("b1"), SystemTime{2026, 3, 0, 1, 0, 0, 0, 0}},
        };
        bulk.grouper.BeginBulkLoad();
        for (const Input &m : load) {
            Add(plain, m);
            Add(bulk, m);
        }
        c.use(plain);
        c.use(bulk);
        EXPECT_FALSE(bulk.grouper.InBulkLoad());
        ExpectSameModel(plain.model, bulk.model);
    }
}
