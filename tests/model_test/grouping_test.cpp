#include "platform/pim/addressrules.h"
#include "contacts/contactsconnection.h"
#include "contacts/contactsloader.h"
#include "contacts/contacttable.h"
#include "model/conversationgrouper.h"
#include "model/groupinglistener.h"
#include "platform/pim/pimcontactrecord.h"
#include "settings/settings.h"
#include "contactsvolume.h"
#include "tempdevice.h"

#include <gtest/gtest.h>

using namespace zv;

namespace {

SystemTime At(int day, int hour, int minute, int second = 0, int ms = 0)
{
    return SystemTime{2026, 3, 0, static_cast<uint16_t>(day), static_cast<uint16_t>(hour),
                      static_cast<uint16_t>(minute), static_cast<uint16_t>(second),
                      static_cast<uint16_t>(ms)};
}

// Counts the refills.
struct CountingListener : GroupingListener {
    void ConversationListChanged() override { ++fills; }
    void WaitCursor(bool) override {}
    int fills = 0;
};

// A model with a grouper over a contacts volume holding the given contacts.
struct GroupingFixture {
    explicit GroupingFixture(const std::vector<PimContactRecord> &records = {})
    {
        const QString volume = zvtest::WriteContactsVolume(device, records);
        LoadContacts(volume, contacts, nullptr, nullptr);
        StartContactsApp(connection, volume, QSize(240, 320));
    }
    ~GroupingFixture() { StopContactsApp(connection); }

    void Add(const QString &name, const QString &number, const SystemTime &time,
             const QString &body = QStringLiteral("hi"), bool live = false)
    {
        grouper.AddMessage(name, number, body, time, QByteArray("id-") + body.toUtf8(), 0,
                           MESSAGE_RECEIVED, live);
    }
    QStringList Names() const
    {
        QStringList names;
        for (const Conversation &c : model.conversations)
            names << c.name;
        return names;
    }

    zvtest::TempDevice device;
    ModelTables model;
    ContactTable contacts;
    ContactsConnection connection;
    Settings settings;
    CountingListener listener;
    int &fills = listener.fills;
    ConversationGrouper grouper{model, contacts, connection, settings, &listener};
};

PimContactRecord Contact(const QString &first, const QString &last, const QString &mobile,
                         const QString &home = QString())
{
    PimContactRecord r;
    r.firstName = first;
    r.lastName = last;
    r.sortName = last.isEmpty() ? first : last + QStringLiteral(", ") + first;
    r.mobileTelephoneNumber = mobile;
    r.homeTelephoneNumber = home;
    return r;
}

}  // namespace

// The grouping key: which numbers join which conversation decides the whole screen.
TEST(Grouping, MatchesConversationRules)
{
    struct Case { const char *conversationNumber; const char *number; bool expected; };
    const Case cases[] = {
        {"+15551234567", "+15551234567", true},
        {"+15551234567", "5551234567", true},      // contained
        {"ann@Example.org", "ANN@example.org", true},  // equal ignoring case
        {"5551234567", "+15551234567", true},      // digits: one contains the other
        {"(555) 123-4567", "555.123.4567", true},
        {"+15551234567", "", true},                // an empty number joins any conversation
        {"+15551234567", "+15559999999", false},
        {"123", "0123", false},                    // too short for the digit rule
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.conversationNumber) + " / " + c.number);
        Conversation conversation;
        conversation.number = QString::fromUtf8(c.conversationNumber);
        EXPECT_EQ(ConversationGrouper::MatchesConversation(conversation, QString::fromUtf8(c.number)),
                  c.expected);
    }
}

TEST(Grouping, BulkKeepsNameOrderAndTimeOrder)
{
    GroupingFixture f;
    f.settings.sortNew = 0;
    f.Add(QStringLiteral("Bob"), QStringLiteral("+15550000002"), At(1, 10, 0), QStringLiteral("b1"));
    f.Add(QStringLiteral("anna"), QStringLiteral("+15550000001"), At(1, 9, 0), QStringLiteral("a1"));
    f.Add(QStringLiteral("Anna"), QStringLiteral("5550000001"), At(1, 8, 0), QStringLiteral("a0\r\nx\x01"));
    f.Add(QStringLiteral("carl"), QStringLiteral("+15550000003"), At(1, 7, 0), QStringLiteral("c1"));
    // A message with an empty number joins the first conversation of the table.
    f.Add(QString(), QString(), At(2, 1, 0), QStringLiteral("e"));
    EXPECT_EQ(f.Names(), (QStringList{QStringLiteral("anna"), QStringLiteral("Bob"), QStringLiteral("carl")}));
    const Conversation &anna = f.model.conversations.At(0);
    ASSERT_EQ(anna.messages.Count(), 3);
    EXPECT_EQ(anna.messages.At(0).body, QStringLiteral("a0\r\nx "));  // line break kept, U+0001 blanked
    EXPECT_EQ(anna.messages.At(1).body, QStringLiteral("a1"));
    EXPECT_EQ(anna.messages.At(2).body, QStringLiteral("e"));
    EXPECT_EQ(anna.number, QStringLiteral("+15550000001"));  // kept from the first message
    EXPECT_EQ(anna.messages.At(0).cachedHeight, -1);           // grouping measures nothing
    // Every call appends an identifier, and each message points at its own.
    EXPECT_EQ(f.model.messageIds.Count(), 5);
    EXPECT_EQ(f.model.messageIds.Get(anna.messages.At(1).idIndex).bytes, QByteArray("id-a1"));
    EXPECT_EQ(f.fills, 0);
}

// Of messages with the same time to the second, the one added last stands first.
TEST(Grouping, SameSecondInsertsBefore)
{
    Conversation c;
    TextMessage m;
    m.body = QStringLiteral("first");
    m.time = At(1, 10, 0, 5, 900);
    ConversationGrouper::InsertInTimeOrder(c, m);
    m.body = QStringLiteral("second");
    m.time = At(1, 10, 0, 5, 100);
    ConversationGrouper::InsertInTimeOrder(c, m);
    m.body = QStringLiteral("older");
    m.time = At(1, 9, 0);
    ConversationGrouper::InsertInTimeOrder(c, m);
    m.body = QStringLiteral("newest");
    m.time = At(1, 11, 0);
    ConversationGrouper::InsertInTimeOrder(c, m);
    QStringList order;
    for (const TextMessage &x : c.messages)
        order << x.body;
    EXPECT_EQ(order, (QStringList{QStringLiteral("older"), QStringLiteral("second"),
                                  QStringLiteral("first"), QStringLiteral("newest")}));
}

// Texts arriving live within one second (a split text, a burst) keep their arrival
// order, so the newest stands last and is the one a refreshed conversation selects;
// the same texts read back by a load (newest first) come out in the same order.
TEST(Grouping, SameSecondLiveArrivalsKeepTheirOrder)
{
    GroupingFixture f;
    const SystemTime second = At(1, 10, 0, 5);
    for (const char *body : {"one", "two", "three"})
        f.grouper.AddMessage(QStringLiteral("Ann"), QStringLiteral("+15550100"), QString::fromLatin1(body), second,
                             QByteArray(body), 1, 1, true);
    QStringList live;
    for (const TextMessage &m : f.model.conversations.At(0).messages)
        live << m.body;
    EXPECT_EQ(live, (QStringList{"one", "two", "three"}));

    GroupingFixture reload;
    for (const char *body : {"three", "two", "one"})  // a load reads newest first
        reload.grouper.AddMessage(QStringLiteral("Ann"), QStringLiteral("+15550100"), QString::fromLatin1(body),
                                  second, QByteArray(body), 1, 1, false);
    QStringList loaded;
    for (const TextMessage &m : reload.model.conversations.At(0).messages)
        loaded << m.body;
    EXPECT_EQ(loaded, live);
}

// Newest conversation first; equal seconds keep name order (a stable sort).
TEST(Grouping, SortByLastMessage)
{
    GroupingFixture f;
    f.Add(QStringLiteral("a"), QStringLiteral("+15550000001"), At(1, 9, 0, 0, 1), QStringLiteral("x1"));
    f.Add(QStringLiteral("b"), QStringLiteral("+15550000002"), At(3, 9, 0), QStringLiteral("x2"));
    f.Add(QStringLiteral("c"), QStringLiteral("+15550000003"), At(1, 9, 0, 0, 999), QStringLiteral("x3"));
    f.Add(QStringLiteral("d"), QStringLiteral("+15550000004"), At(2, 9, 0), QStringLiteral("x4"));
    f.settings.sortNew = 0;
    f.grouper.SortConversationsByLastMessage();
    EXPECT_EQ(f.Names(), (QStringList{"a", "b", "c", "d"}));
    f.settings.sortNew = 1;
    f.grouper.SortConversationsByLastMessage();
    EXPECT_EQ(f.Names(), (QStringList{"b", "d", "a", "c"}));
}

// Contacts are matched by name fit and number; the rest get pseudo ids in table order.
TEST(Grouping, LookUpAllContacts)
{
    GroupingFixture f({Contact(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("+44 7700 900123"),
                               QStringLiteral("020 7946 0000")),
                       Contact(QString(), QString(), QStringLiteral("+15550000009")),
                       Contact(QStringLiteral("Zed"), QString(), QStringLiteral("+15550000008"))});
    f.Add(QStringLiteral("Ann Lee"), QStringLiteral("+447700900123"), At(1, 1, 0), QStringLiteral("m1"));
    f.Add(QStringLiteral("Ann Lee"), QStringLiteral("02079460000"), At(1, 2, 0), QStringLiteral("m2"));
    f.Add(QStringLiteral("Someone"), QStringLiteral("+15550000009"), At(1, 3, 0), QStringLiteral("m3"));
    f.Add(QStringLiteral("Zoe"), QStringLiteral("+15550000008"), At(1, 4, 0), QStringLiteral("m4"));
    f.Add(QStringLiteral("Zz"), QStringLiteral("+15550000007"), At(1, 5, 0), QStringLiteral("m5"));
    f.grouper.LookUpAllContacts();
    ASSERT_EQ(f.model.conversations.Count(), 5);
    const Conversation &mobile = f.model.conversations.At(0);
    const Conversation &home = f.model.conversations.At(1);
    EXPECT_EQ(mobile.firstName, QStringLiteral("Ann"));
    EXPECT_EQ(mobile.lastName, QStringLiteral("Lee"));
    EXPECT_EQ(mobile.contactId, home.contactId);
    EXPECT_NE(mobile.numberIndex, home.numberIndex);
    EXPECT_GE(mobile.numberIndex, 0);
    // The contact without names never matches; "Zed" does not fit "Zoe".
    EXPECT_EQ(f.model.conversations.At(2).contactId, -100);
    EXPECT_EQ(f.model.conversations.At(3).contactId, -101);
    EXPECT_EQ(f.model.conversations.At(4).contactId, -102);
    EXPECT_EQ(f.model.conversations.At(4).numberIndex, -1);
}

// Live mode: new numbers get -500 and move to the top with SORTNEW,
// and the shown conversation stays the shown conversation.
TEST(Grouping, LiveMessagesMoveToTop)
{
    GroupingFixture f;
    f.Add(QStringLiteral("a"), QStringLiteral("+15550000001"), At(1, 1, 0), QStringLiteral("a1"));
    f.Add(QStringLiteral("b"), QStringLiteral("+15550000002"), At(1, 2, 0), QStringLiteral("b1"));
    f.Add(QStringLiteral("c"), QStringLiteral("+15550000003"), At(1, 3, 0), QStringLiteral("c1"));
    f.model.SetCurrentConversation(1);  // "b"

    f.Add(QStringLiteral("new"), QStringLiteral("+15550000099"), At(2, 1, 0), QStringLiteral("n1"), true);
    EXPECT_EQ(f.Names(), (QStringList{"new", "a", "b", "c"}));
    EXPECT_EQ(f.model.conversations.At(0).contactId, -500);
    EXPECT_EQ(f.model.conversations.At(0).messages.At(0).cachedHeight, -1);  // the chat list measures it when shown
    EXPECT_EQ(f.model.CurrentConversation(), 2);
    EXPECT_EQ(f.fills, 1);

    f.Add(QStringLiteral("b"), QStringLiteral("+15550000002"), At(2, 2, 0), QStringLiteral("b2"), true);
    EXPECT_EQ(f.Names(), (QStringList{"b", "new", "a", "c"}));
    EXPECT_EQ(f.model.CurrentConversation(), 0);
    EXPECT_EQ(f.fills, 2);

    // Already on top: nothing to refill (more than one conversation).
    f.Add(QStringLiteral("b"), QStringLiteral("+15550000002"), At(2, 3, 0), QStringLiteral("b3"), true);
    EXPECT_EQ(f.fills, 2);

    // Without SORTNEW a new conversation stays at the end and the list is refilled.
    f.settings.sortNew = 0;
    f.Add(QStringLiteral("z"), QStringLiteral("+15550000077"), At(2, 4, 0), QStringLiteral("z1"), true);
    EXPECT_EQ(f.Names().last(), QStringLiteral("z"));
    EXPECT_EQ(f.model.conversations.At(4).contactId, -500);
    EXPECT_EQ(f.fills, 3);
}

// The very first conversation made live refills the list even though it is already on top.
TEST(Grouping, FirstLiveConversationFillsList)
{
    GroupingFixture f;
    f.Add(QStringLiteral("a"), QStringLiteral("+15550000001"), At(1, 1, 0), QStringLiteral("a1"), true);
    EXPECT_EQ(f.fills, 1);
    EXPECT_EQ(f.model.CurrentConversation(), -1);
}

// The table walk takes shortcuts (sizes first, digit hashes); over a spread of
// awkward addresses every message must still join the conversation that the plain
// rule picks: the first in table order that matches.
TEST(Grouping, ShortcutsKeepThePlainRule)
{
    const QStringList numbers = {
        QStringLiteral("+15551234567"), QStringLiteral("5551234567"), QStringLiteral("15551234567"),
        QStringLiteral("(555) 123-4567"), QStringLiteral("+4477009001"), QStringLiteral("077009001"),
        QStringLiteral("ann@example.org"), QStringLiteral("ANN@EXAMPLE.ORG"), QStringLiteral("ann2@example.org"),
        QStringLiteral("24273"), QStringLiteral("2427"), QStringLiteral("242"), QString(), QStringLiteral("abc"),
        QStringLiteral("ABC"), QStringLiteral("x1234y"), QStringLiteral("1234"), QStringLiteral("+1 555 123 4567 ext 9"),
    };
    auto plainRule = [](const Conversation &c, const QString &n) {
        return c.number.compare(n, Qt::CaseInsensitive) == 0 || c.number.contains(n) ||
               AddressesMatch(c.number, n, true);
    };
    for (int start = 0; start < numbers.size(); ++start) {
        GroupingFixture f;
        // Seed conversations in an order that differs per round.
        for (int k = 0; k < numbers.size(); ++k) {
            const QString &number = numbers.at((start + k * 7) % numbers.size());
            int expected = -1;
            for (int i = 0; i < f.model.conversations.Count(); ++i) {
                if (plainRule(f.model.conversations.At(i), number)) {
                    expected = i;
                    break;
                }
            }
            std::vector<int> before;
            for (const Conversation &c : f.model.conversations)
                before.push_back(c.messages.Count());
            f.Add(QStringLiteral("n%1").arg(k), number, At(1, 1, k), QStringLiteral("m%1").arg(k));
            SCOPED_TRACE(number.toStdString());
            if (expected < 0) {
                EXPECT_EQ(f.model.conversations.Count(), int(before.size()) + 1);
                continue;
            }
            ASSERT_EQ(f.model.conversations.Count(), int(before.size()));
            EXPECT_EQ(f.model.conversations.At(expected).messages.Count(), before[std::size_t(expected)] + 1);
        }
    }
}
