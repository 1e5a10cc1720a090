#include "platform/pim/contactsourcewriter.h"
#include "platform/pim/pimconnection.h"
#include "contactsvolume.h"
#include "tempdevice.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <map>

using namespace zv;

namespace {

PimContactRecord Person(const QString &first, const QString &mobile)
{
    PimContactRecord record;
    record.firstName = first;
    record.sortName = first;
    record.mobileTelephoneNumber = mobile;
    return record;
}

SourcedContact Card(const QString &uid, const QString &first, const QString &mobile = QStringLiteral("5550100"))
{
    return {uid, Person(first, mobile)};
}

// Every record of the volume: first name by record identifier.
std::map<uint32_t, QString> Records(const QString &path)
{
    std::map<uint32_t, QString> result;
    std::unique_ptr<PimConnection> connection = PimConnection::Open(path, PimConnection::Mode::ExistingReadOnly);
    EXPECT_TRUE(connection);
    if (!connection)
        return result;
    SqlStatement q = connection->Db().Prepare("SELECT oid, first_name FROM contacts");
    while (q.Next())
        result[uint32_t(q.Int(0))] = q.Text(1);
    return result;
}

int64_t ChangeCounter(const QString &path)
{
    std::unique_ptr<PimConnection> connection = PimConnection::Open(path, PimConnection::Mode::ExistingReadOnly);
    SqlStatement q = connection->Db().Prepare("SELECT value FROM change_counters WHERE name = 'contacts'");
    return q.Next() ? q.Int(0) : -1;
}

uint32_t OidOf(const std::map<uint32_t, QString> &records, const QString &first)
{
    for (const auto &[oid, name] : records) {
        if (name == first)
            return oid;
    }
    return 0;
}

}  // namespace

// Adds, changes and removals of one source reach its own records only: a contact
// imported by hand and one of another source stay, a changed contact keeps its record
// identifier (conversations hold it), and an unchanged one is not written again.
TEST(ContactSourceWriter, KeepsEachSourceToItsOwnRecords)
{
    zvtest::TempDevice device;
    const QString path = zvtest::WriteContactsVolume(device, {Person("Hand", "5550199")});
    ContactSourceWriter writer;
    ASSERT_EQ(writer.Open(path), S_OK);
    ContactSourceCounts counts;
    ASSERT_EQ(writer.Apply("folder:1", {{Card("a", "Ann"), Card("b", "Bob")}, {}, true}, &counts), S_OK);
    EXPECT_EQ(counts.added, 2);
    ASSERT_EQ(writer.Apply("eds:2", {{Card("a", "Other Ann")}, {}, true}), S_OK);
    const uint32_t annOid = OidOf(Records(path), "Ann");
    ASSERT_NE(annOid, 0u);

    const int64_t before = ChangeCounter(path);
    ASSERT_EQ(writer.Apply("folder:1", {{Card("a", "Ann"), Card("b", "Bob")}, {}, true}, &counts), S_OK);
    EXPECT_EQ(counts.unchanged, 2);
    EXPECT_EQ(counts.added + counts.updated + counts.removed, 0);
    EXPECT_EQ(ChangeCounter(path), before) << "an unchanged catch-up writes nothing";

    // A change keeps the record; a complete batch without Bob removes only Bob.
    ASSERT_EQ(writer.Apply("folder:1", {{Card("a", "Anne")}, {}, true}, &counts), S_OK);
    EXPECT_EQ(counts.updated, 1);
    EXPECT_EQ(counts.removed, 1);
    std::map<uint32_t, QString> records = Records(path);
    EXPECT_EQ(records[annOid], "Anne");
    EXPECT_EQ(OidOf(records, "Bob"), 0u);
    EXPECT_NE(OidOf(records, "Hand"), 0u);
    EXPECT_NE(OidOf(records, "Other Ann"), 0u);

    // A partial batch: removing an identifier the source never had, or one of another
    // source's, touches nothing.
    ASSERT_EQ(writer.Apply("folder:1", {{Card("c", "Cid")}, {"zzz", "Hand"}, false}, &counts), S_OK);
    EXPECT_EQ(counts.added, 1);
    EXPECT_EQ(counts.removed, 0);
    EXPECT_EQ(Records(path).size(), 4u);
    EXPECT_EQ(writer.Count("folder:1"), 2);

    // A source's books go with it; a source whose key merely starts the same stays.
    ASSERT_EQ(writer.Apply("folder:1/book", {{Card("d", "Dee")}, {}, true}), S_OK);
    ASSERT_EQ(writer.Apply("folder:10", {{Card("e", "Eve")}, {}, true}), S_OK);
    EXPECT_EQ(writer.Count("folder:1"), 3);
    int removed = 0;
    ASSERT_EQ(writer.RemoveSource("folder:1", &removed), S_OK);
    EXPECT_EQ(removed, 3);
    records = Records(path);
    EXPECT_EQ(records.size(), 3u);
    EXPECT_NE(OidOf(records, "Eve"), 0u);
    EXPECT_NE(OidOf(records, "Hand"), 0u);
    EXPECT_NE(OidOf(records, "Other Ann"), 0u);
}

// A batch is one transaction: an identifier given twice keeps the last contact, one
// without an identifier is left out, and a record removed by other means comes back.
TEST(ContactSourceWriter, BatchEdges)
{
    zvtest::TempDevice device;
    const QString path = zvtest::WriteContactsVolume(device, {});
    ContactSourceWriter writer;
    ASSERT_EQ(writer.Open(path), S_OK);
    ContactSourceCounts counts;
    ASSERT_EQ(writer.Apply("s", {{Card("a", "First"), Card("", "Nobody"), Card("a", "Second")}, {}, false}, &counts),
              S_OK);
    EXPECT_EQ(counts.added, 1);
    std::map<uint32_t, QString> records = Records(path);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.begin()->second, "Second");

    // Listed as current and removed at once: current wins.
    ASSERT_EQ(writer.Apply("s", {{Card("a", "Second")}, {"a"}, false}, &counts), S_OK);
    EXPECT_EQ(Records(path).size(), 1u);

    {
        std::unique_ptr<PimConnection> other = PimConnection::Open(path, PimConnection::Mode::CreateReadWrite);
        ASSERT_TRUE(other && other->Exec("DELETE FROM contacts"));
    }
    ASSERT_EQ(writer.Apply("s", {{Card("a", "Second")}, {}, false}, &counts), S_OK);
    EXPECT_EQ(counts.added, 1);
    EXPECT_EQ(Records(path).size(), 1u);
}

// The writer never makes a volume, and refuses a file that is not one.
TEST(ContactSourceWriter, RefusesWhatIsNoVolume)
{
    zvtest::TempDevice device;
    ContactSourceWriter writer;
    EXPECT_EQ(writer.Open(device.Device().VolumePath()), E_FAIL);
    EXPECT_FALSE(QFileInfo::exists(device.Device().VolumePath()));
    EXPECT_EQ(writer.Apply("s", {{Card("a", "A")}, {}, false}), E_FAIL);
    QFile junk(device.FilePath("junk.vol"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("plain text");
    junk.close();
    EXPECT_EQ(writer.Open(junk.fileName()), E_FAIL);
}
