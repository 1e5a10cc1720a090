#include "model/conversationtable.h"
#include "model/folderidtable.h"
#include "model/messageidtable.h"

#include <gtest/gtest.h>

using namespace zv;

static TextMessage Message(const QString &body, int height = 12)
{
    TextMessage m;
    m.body = body;
    m.cachedHeight = height;
    return m;
}

// A record made without values must read as "nothing": the loading and drawing code
// tests these sentinels.
TEST(Records, DefaultsAreTheEmptyValues)
{
    const StoreEntryId id;
    EXPECT_EQ(id.size(), 0u);
    EXPECT_TRUE(id.bytes.isNull());
    EXPECT_EQ(id.kind, -1);
    const TextMessage m;
    EXPECT_EQ(m.kind, 0);
    EXPECT_EQ(m.unread, 0);
    EXPECT_EQ(m.cachedHeight, -1);
    EXPECT_EQ(m.idIndex, -1);
    EXPECT_EQ(m.time, SystemTime{});
    const Conversation c;
    EXPECT_EQ(c.contactId, -1);
    EXPECT_EQ(c.numberIndex, -1);
    EXPECT_EQ(c.messages.Count(), 0);
}

// Assigning an identifier of size 0 copies the kind and allocates nothing; a real one
// is an independent copy.
TEST(Records, StoreEntryIdCopies)
{
    StoreEntryId target{QByteArray("\x01\x02\x03", 3), 0};
    target = StoreEntryId{QByteArray(), FOLDER_OUTBOX};
    EXPECT_EQ(target.size(), 0u);
    EXPECT_EQ(target.kind, FOLDER_OUTBOX);

    StoreEntryId source{QByteArray("\xAA\xBB", 2), FOLDER_INBOX};
    StoreEntryId copy = source;
    source.bytes[0] = '\x00';
    EXPECT_EQ(copy.bytes, QByteArray("\xAA\xBB", 2));
    EXPECT_EQ(copy.kind, FOLDER_INBOX);
}

// Screens take a copy, change it and set it back: the copy must replace the target's
// messages whole, in order, and changing it must not touch the table.
TEST(Records, ConversationCopyReplacesMessages)
{
    Conversation big;
    for (int i = 0; i < 130; ++i)
        big.messages.Append(Message(QString::number(i)));
    Conversation small;
    for (int i = 0; i < 3; ++i)
        small.messages.Append(Message(QStringLiteral("old")));
    small = big;
    ASSERT_EQ(small.messages.Count(), 130);
    for (int i = 0; i < 130; ++i)
        EXPECT_EQ(small.messages.At(i).body, QString::number(i));

    ConversationTable table;
    table.Append(big);
    Conversation copy = table.Get(0);
    copy.messages.Remove(0);
    EXPECT_EQ(table.At(0).messages.Count(), 130);
}

// Out-of-range indices are ignored by setters and removers; readers get empty records.
TEST(Records, TableIndicesOutsideAreIgnored)
{
    ConversationTable table;
    Conversation c;
    c.name = QStringLiteral("a");
    table.Set(0, c);
    table.Remove(0);
    table.Insert(1, c);
    EXPECT_EQ(table.Count(), 0);
    table.Insert(0, c);
    c.name = QStringLiteral("b");
    table.Insert(0, c);
    table.Remove(-1);
    table.Remove(2);
    ASSERT_EQ(table.Count(), 2);
    EXPECT_EQ(table.At(0).name, QStringLiteral("b"));
    EXPECT_EQ(table.At(1).name, QStringLiteral("a"));
    EXPECT_EQ(table.Get(7).contactId, -1);
}

// ResetCachedHeights marks only the first message of conversations that have messages.
TEST(Records, ResetCachedHeights)
{
    ConversationTable table;
    Conversation empty;
    table.Append(empty);
    Conversation full;
    full.messages.Append(Message(QStringLiteral("x"), 40));
    full.messages.Append(Message(QStringLiteral("y"), 50));
    table.Append(full);
    table.ResetCachedHeights();
    EXPECT_EQ(table.At(0).messages.Count(), 0);
    EXPECT_EQ(table.At(1).messages.At(0).cachedHeight, -1);
    EXPECT_EQ(table.At(1).messages.At(1).cachedHeight, 50);
}

// The message id table only grows: a reload appends fresh entries past the old ones.
TEST(Records, IdTables)
{
    MessageIdTable ids;
    EXPECT_EQ(ids.Append(QByteArray("first")), 0);
    EXPECT_EQ(ids.Append(QByteArray("second")), 1);
    EXPECT_EQ(ids.Append(QByteArray("first")), 2);
    EXPECT_EQ(ids.Get(0).bytes, QByteArray("first"));
    EXPECT_EQ(ids.Get(2).kind, 0);
    EXPECT_EQ(ids.Get(3).kind, -1);

    FolderIdTable folders;
    folders.Append(QByteArray("in"), FOLDER_INBOX);
    folders.Append(QByteArray("sent"), FOLDER_SENT_ITEMS);
    EXPECT_EQ(folders.FindKind(QByteArray("sent")), FOLDER_SENT_ITEMS);
    EXPECT_EQ(folders.FindKind(QByteArray("out")), 0);
    folders.Clear();
    EXPECT_EQ(folders.FindKind(QByteArray("in")), 0);
}

TEST(Records, SystemTimeOrderIgnoresDayOfWeek)
{
    SystemTime a{2026, 3, 1, 5, 10, 0, 0, 0};
    SystemTime b = a;
    b.dayOfWeek = 4;
    EXPECT_EQ(CompareSystemTime(a, b), 0);
    b.milliseconds = 1;
    EXPECT_LT(CompareSystemTime(a, b), 0);
    b = a;
    b.year = 2025;
    b.month = 12;
    EXPECT_GT(CompareSystemTime(a, b), 0);
    const SystemTime round = SystemTimeFromDateTime(DateTimeFromSystemTime(a));
    EXPECT_EQ(round.day, 5);
    EXPECT_EQ(round.hour, 10);
    EXPECT_FALSE(DateTimeFromSystemTime(SystemTime{}).isValid());
}
