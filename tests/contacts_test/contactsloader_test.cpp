#include "boxtextrecorder.h"
#include "contacts/contactsloader.h"
#include "contactsfixture.h"
#include "foreignfile.h"
#include "platform/pim/pimvolume.h"

#include <gtest/gtest.h>

using namespace zv;
using zvtest::Contact;

namespace {

struct Loaded {
    bool ok = false;        // LoadContacts' answer
    ContactTable table;     // what it read
    QStringList notices;    // the texts it showed
};

Loaded Load(const QString &volume, FaultPlan *faults = nullptr)
{
    Loaded result;
    zvtest::BoxTextRecorder boxes(result.notices);
    result.ok = LoadContacts(volume, result.table, &boxes, nullptr, faults);
    return result;
}

QStringList SortNames(const ContactTable &table)
{
    QStringList names;
    for (const ContactEntry &e : table)
        names << e.sortName;
    return names;
}

std::vector<PimContactRecord> Mixed()
{
    // Stored out of order and in mixed case; the table must come out by sort name,
    // case-insensitively, also for letters beyond ASCII.
    return {Contact(7, "bob", "Bob", QString()), Contact(5, "Émile", "Émile", "Zola"),
            Contact(9, "alice", "Alice", "Ames"), Contact(3, "Carl", QString(), "Carl"),
            Contact(4, "éva", "Éva", QString())};
}

}  // namespace

// The table is the list of every recipient and its order is the chooser's order.
TEST(LoadContacts, ReadsInCaseInsensitiveSortNameOrder)
{
    zvtest::ContactsDevice device(Mixed());
    Loaded loaded = Load(device.VolumePath());
    ASSERT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.notices.isEmpty());
    EXPECT_EQ(SortNames(loaded.table), QStringList({"alice", "bob", "Carl", "Émile", "éva"}));
    EXPECT_EQ(loaded.table.At(0).id, 0x80000009u);
    EXPECT_EQ(loaded.table.At(0).firstName, "Alice");
    EXPECT_EQ(loaded.table.At(0).lastName, "Ames");
    EXPECT_EQ(loaded.table.At(3).id, 0x80000005u);
    EXPECT_TRUE(loaded.table.At(1).lastName.isEmpty());
    EXPECT_TRUE(loaded.table.At(2).firstName.isEmpty());
    EXPECT_EQ(loaded.table.FindById(0x80000003u), 2);
    EXPECT_EQ(loaded.table.FindById(3u), -1);
}

// Names typed with leading blanks must still be found inside a message's name text.
TEST(LoadContacts, RemovesLeadingWhiteSpaceOnly)
{
    zvtest::ContactsDevice device({Contact(1, " \t Sort ", "  Ann  ", "\n\r\u3000Lee\t")});
    Loaded loaded = Load(device.VolumePath());
    ASSERT_EQ(loaded.table.Count(), 1);
    EXPECT_EQ(loaded.table.At(0).firstName, "Ann  ");
    EXPECT_EQ(loaded.table.At(0).lastName, "Lee\t");
    EXPECT_EQ(loaded.table.At(0).sortName, "Sort ");
}

// A volume that only offers the two-key order must still give a full table in name
// order; records equal by name come with the ones lacking the second key first.
TEST(LoadContacts, FallsBackToTwoKeyOrder)
{
    std::vector<PimContactRecord> records = Mixed();
    PimContactRecord twinWithKey = Contact(20, "Bob", "Bobby", "Keyed");
    twinWithKey.sortFlags = 1;
    records.insert(records.begin(), twinWithKey);
    zvtest::ContactsDevice device(records);
    FaultPlan faults{kPimFaultPoints};
    faults.Fail("Pim.OpenDatabase", E_FAIL, 1);
    Loaded loaded = Load(device.VolumePath(), &faults);
    ASSERT_TRUE(loaded.ok);
    EXPECT_TRUE(loaded.notices.isEmpty());
    EXPECT_EQ(SortNames(loaded.table),
              QStringList({"alice", "bob", "Bob", "Carl", "Émile", "éva"}));
    EXPECT_EQ(loaded.table.At(2).id, 0x80000014u);
}

// Start-up goes on whatever the volume does; only the two volume failures are shown.
TEST(LoadContacts, Failures)
{
    struct Case {
        const char *name;         // what goes wrong
        const char *operation;    // the operation made to fail ("" = none)
        bool missingVolume;       // pim.vol does not exist
        bool ok;                  // expected answer
        int count;                // entries expected in the table
        QStringList notices;      // texts expected on screen
    };
    const Case cases[] = {
        {"missing volume", "", true, false, 0, {"Pim.vol mounting failed"}},
        {"mount refused", "Pim.MountVolume", false, false, 0, {"Pim.vol mounting failed"}},
        {"both orders refused", "Pim.OpenDatabase", false, false, 0, {}},
        {"unmount fails", "Pim.UnmountVolume", false, true, 5, {"Pim.vol unmounting failed"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        zvtest::ContactsDevice device(Mixed());
        const QString volume = c.missingVolume ? device.VolumePath() + ".gone" : device.VolumePath();
        FaultPlan faults{kPimFaultPoints};
        if (*c.operation)
            faults.Fail(c.operation);
        Loaded loaded = Load(volume, &faults);
        EXPECT_EQ(loaded.ok, c.ok);
        EXPECT_EQ(loaded.table.Count(), c.count);
        EXPECT_EQ(loaded.notices, c.notices);
        EXPECT_FALSE(c.missingVolume && QFile::exists(volume)) << "mounting must not create";
    }
}

// Another program's SQLite file named pim.vol cannot be mounted, with the text of a
// volume that cannot be mounted, and is left as it was.
TEST(LoadContacts, ForeignVolumeIsNotMounted)
{
    zvtest::TempDevice device;
    const QString path = device.Device().VolumePath();
    ASSERT_TRUE(zvtest::MakeForeignSqliteFile(path, false));
    const QByteArray before = zvtest::FileBytes(path);
    Loaded loaded = Load(path);
    EXPECT_FALSE(loaded.ok);
    EXPECT_EQ(loaded.table.Count(), 0);
    EXPECT_EQ(loaded.notices, QStringList{QStringLiteral("Pim.vol mounting failed")});
    EXPECT_EQ(zvtest::FileBytes(path), before);
}

// A read that fails part-way ends the table there; what was read is kept.
TEST(LoadContacts, ReadFailureKeepsWhatWasRead)
{
    zvtest::ContactsDevice device(Mixed());
    FaultPlan faults{kPimFaultPoints};
    faults.FailAfter("Pim.ReadRecord", 2);
    Loaded loaded = Load(device.VolumePath(), &faults);
    EXPECT_TRUE(loaded.ok);
    EXPECT_EQ(SortNames(loaded.table), QStringList({"alice", "bob"}));
}

TEST(LoadContacts, EmptyDatabaseGivesEmptyTable)
{
    zvtest::ContactsDevice device({});
    Loaded loaded = Load(device.VolumePath());
    EXPECT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.table.Count(), 0);
    EXPECT_TRUE(loaded.notices.isEmpty());
}
