#include "model/conversationtable.h"
#include "model/folderidtable.h"
#include "model/messagebodypool.h"
#include "model/messageidtable.h"

#include <gtest/gtest.h>
#include <vector>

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

// The identifiers are kept packed: across many blocks, with an empty one and one longer
// than a block, every entry still answers its own bytes, and Holds agrees with Get.
TEST(Records, IdTableKeepsEveryEntryWhenPacked)
{
    MessageIdTable ids;
    std::vector<QByteArray> made;
    for (int i = 0; i < 10000; ++i) {
        QByteArray id(20, char(i % 251));
        id.replace(0, 4, QByteArray::number(i).rightJustified(4, '0', true));
        if (i == 17)
            id = QByteArray();
        if (i == 5000)
            id = QByteArray(70000, 'x');
        made.push_back(id);
        ASSERT_EQ(ids.Append(id), i);
    }
    for (int i = 0; i < 10000; ++i) {
        EXPECT_EQ(ids.Get(i).bytes, made[size_t(i)]) << i;
        EXPECT_TRUE(ids.Holds(i, made[size_t(i)])) << i;
        EXPECT_FALSE(ids.Holds(i, made[size_t((i + 1) % 10000)])) << i;
    }
    EXPECT_FALSE(ids.Holds(-1, QByteArray()));
    EXPECT_FALSE(ids.Holds(10000, QByteArray()));
}

// Bodies are packed into shared blocks: every kind of text must read back exactly as
// given (Latin-1 in one byte, anything else in two, a surrogate pair whole), across
// block ends and after the pool and the other bodies of a block are gone.
TEST(Records, MessageBodiesReadBackWhatWasKept)
{
    const std::vector<QString> texts = {
        QString(),
        QStringLiteral("see you at seven"),
        QString::fromUtf8("caf\u00e9 \u00ff\r\nline"),
        QString::fromUtf8("\u041f\u0440\u0438\u0432\u0435\u0442 a"),
        QString::fromUtf8("\U0001F600 smile"),
        QString(QChar(0x100)),
        QString(20000, QLatin1Char('x')),                 // over a quarter block: its own
        QString(9000, QChar(0x3042)),                     // 18,000 bytes: its own too
    };
    std::vector<MessageBody> kept;
    std::vector<QString> expected;
    {
        MessageBodyPool pool;
        for (int round = 0; round < 400; ++round) {  // several 64 KB blocks
            for (const QString &t : texts) {
                const QString text = t.isEmpty() ? t : t + QString::number(round);
                kept.push_back(pool.Keep(text));
                expected.push_back(text);
            }
        }
        kept.push_back(MessageBody(QString::fromUtf8("\u00e9t\u00e9")));
        expected.push_back(QString::fromUtf8("\u00e9t\u00e9"));
    }
    // Drop every other body: the blocks must stay for the rest.
    for (size_t i = 0; i < kept.size(); i += 2)
        kept[i] = MessageBody();
    for (size_t i = 1; i < kept.size(); i += 2) {
        EXPECT_EQ(kept[i], expected[i]) << i;
        EXPECT_EQ(kept[i].size(), expected[i].size()) << i;
        EXPECT_EQ(kept[i].isEmpty(), expected[i].isEmpty()) << i;
    }
    EXPECT_TRUE(MessageBody().Text().isNull());
    EXPECT_TRUE(kept[0].isEmpty());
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
