/*
 * Tests the PIM contacts stack: each test writes a contacts volume onto a temporary device, mounts
 * it with PimVolume, opens a named database with a sort order through PimDatabase, and reads
 * records by listing the wanted property ids. ContactsApp is exercised the same way, and it must
 * be logged on before items can be fetched. PimVolumeWriter is checked for the identifiers it
 * accepts and for rollback, and DecodeSquarePicture for its output sizes. A FaultPlan built from
 * kPimFaultPoints is handed to these objects so that a named operation returns a chosen error,
 * which makes every failure path reachable.
 */
#include "platform/pim/contactsapp.h"
#include "platform/pim/picturedecoder.h"
#include "platform/pim/pimdatabase.h"
#include "platform/pim/pimvolume.h"
#include "platform/pim/pimvolumewriter.h"
#include "contactsvolume.h"
#include "tempdevice.h"

#include <QBuffer>
#include <QFile>
#include <gtest/gtest.h>

using namespace zv;

namespace {

// Only the identifier and sort name are set; every other field keeps its default, so it reads back
// as absent.
PimContactRecord Named(uint32_t oid, const QString &sortName)
{
    PimContactRecord record;
    record.oid = oid;
    record.sortName = sortName;
    return record;
}

}  // namespace

// The reader asks for properties by position: each must come back in the asked
// order, and an absent one flagged rather than skipped.
TEST(PimDatabase, ReadsAskedPropertiesInOrderWithAbsentFlagged)
{
    zvtest::TempDevice device;
    PimContactRecord full = Named(5, "Lee, Ann");
    full.firstName = "Ann";
    full.sortFlags = 7;
    // The second record has an empty sort name, so it is the one that must come back last.
    const QString path = zvtest::WriteContactsVolume(device, {full, Named(6, QString())});
    PimVolume volume;
    ASSERT_EQ(volume.Mount(path), S_OK);
    PimDatabase db;
    ASSERT_EQ(db.Open(volume, "Contacts Database", {{PIM_PROP_SORT_NAME, PIM_SORT_CASEINSENSITIVE}}), S_OK);
    // The third id is one the database does not know; it must still take its own slot in the
    // result.
    const std::vector<PimPropId> asked = {PIM_PROP_LAST_NAME, PIM_PROP_RECORD_ID, 0x4242001F,
                                          PIM_PROP_FIRST_NAME, PIM_PROP_SORT_FLAGS};
    std::vector<PimPropVal> values;
    // The record without a sort name sorts last.
    ASSERT_EQ(db.ReadNextRecord(asked, values), S_OK);
    ASSERT_EQ(values.size(), asked.size());
    for (std::size_t i = 0; i < asked.size(); ++i)
        EXPECT_EQ(values[i].propId, asked[i]);
    EXPECT_EQ(values[0].flags, PIM_PROPNOTFOUND);
    EXPECT_EQ(values[1].ulVal, 5u);
    EXPECT_EQ(values[1].flags, 0);
    EXPECT_EQ(values[2].flags, PIM_PROPNOTFOUND) << "unknown property";
    EXPECT_EQ(values[3].text, "Ann");
    // The expected 8 equals (3 + 1) × 2: "Ann" plus a terminator, counted in two-byte units.
    EXPECT_EQ(values[3].length, 8);
    EXPECT_EQ(values[4].ulVal, 7u);
    ASSERT_EQ(db.ReadNextRecord(asked, values), S_OK);
    EXPECT_EQ(values[1].ulVal, 6u);
    EXPECT_EQ(values[3].flags, PIM_PROPNOTFOUND);
    // Past the last record the call reports the end and leaves the vector empty rather than stale.
    EXPECT_EQ(db.ReadNextRecord(asked, values), PIM_E_NO_MORE_ITEMS);
    EXPECT_TRUE(values.empty());
    db.Close();
    EXPECT_EQ(volume.Unmount(), S_OK);
    // A second unmount fails because nothing is mounted any more.
    EXPECT_EQ(volume.Unmount(), E_FAIL);
}

// Mounting must never make a volume, and the database side refuses what it cannot do.
TEST(PimVolume, RefusesWhatItCannotOpen)
{
    zvtest::TempDevice device;
    PimVolume volume;
    // The volume path does not exist yet, and a failed mount must not create the file.
    EXPECT_TRUE(Failed(volume.Mount(device.Device().VolumePath())));
    EXPECT_FALSE(QFile::exists(device.Device().VolumePath()));
    QFile junk(device.FilePath("junk.vol"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database at all, just some text");
    junk.close();
    EXPECT_TRUE(Failed(volume.Mount(junk.fileName())));

    const QString path = zvtest::WriteContactsVolume(device, {Named(1, "A")});
    ASSERT_EQ(volume.Mount(path), S_OK);
    // A volume that is already mounted refuses a second mount instead of remounting.
    EXPECT_EQ(volume.Mount(path), E_ACCESSDENIED);
    PimDatabase db;
    // An unknown database name fails, while an empty or unknown sort specification is reported as
    // a bad argument.
    EXPECT_EQ(db.Open(volume, "Appointments Database", {{PIM_PROP_SORT_NAME, 0}}), E_FAIL);
    EXPECT_EQ(db.Open(volume, "Contacts Database", {}), E_INVALIDARG);
    EXPECT_EQ(db.Open(volume, "Contacts Database", {{0x4242001F, 0}}), E_INVALIDARG);
    std::vector<PimPropVal> values;
    // Every Open above failed, so this object never became open.
    EXPECT_EQ(db.ReadNextRecord({PIM_PROP_RECORD_ID}, values), E_FAIL) << "not open";
}

// Every operation can be made to fail, so the program's failure paths are reachable.
TEST(PimVolume, PlannedFailures)
{
    zvtest::TempDevice device;
    const QString path = zvtest::WriteContactsVolume(device, {Named(1, "A")});
    const char *operations[] = {"Pim.MountVolume", "Pim.OpenDatabase", "Pim.ReadRecord",
                                "Pim.UnmountVolume"};
    for (const char *operation : operations) {
        SCOPED_TRACE(operation);
        // A fresh plan for each operation makes sure only that one point fails.
        FaultPlan faults{kPimFaultPoints};
        faults.Fail(operation, E_OUTOFMEMORY);
        PimVolume volume(&faults);
        Result failed = volume.Mount(path);
        PimDatabase db;
        // Each step runs only while the previous ones have succeeded, so the chain ends with the
        // injected error whichever operation is armed.
        if (Succeeded(failed))
            failed = db.Open(volume, "Contacts Database", {{PIM_PROP_SORT_NAME, 0}});
        std::vector<PimPropVal> values;
        if (Succeeded(failed))
            failed = db.ReadNextRecord({PIM_PROP_RECORD_ID}, values);
        // Close is called even when Open failed, so it must tolerate an unopened database.
        db.Close();
        if (Succeeded(failed))
            failed = volume.Unmount();
        EXPECT_EQ(failed, E_OUTOFMEMORY);
        // A failed unmount must not leave the volume reporting itself as mounted.
        EXPECT_FALSE(volume.IsMounted() && std::string(operation) == "Pim.UnmountVolume");
    }
}

TEST(ContactsApp, ItemsByIdentifier)
{
    zvtest::TempDevice device;
    PimContactRecord ann = Named(5, "Ann");
    ann.firstName = "Ann";
    ann.mobileTelephoneNumber = "555 1234";
    ann.picture = "bytes";
    const QString path = zvtest::WriteContactsVolume(device, {ann});
    FaultPlan faults{kPimFaultPoints};
    std::unique_ptr<ContactsApp> app;
    ASSERT_EQ(ContactsApp::Create(path, &faults, app), S_OK);
    std::unique_ptr<ContactItem> item;
    // Items are asked for by identifier with the top bit set, so record 5 is 0x80000005; before
    // Logon even that one fails.
    EXPECT_EQ(app->GetItemFromOid(0x80000005, item), E_FAIL) << "before Logon";
    ASSERT_EQ(app->Logon(), S_OK);
    EXPECT_EQ(app->GetItemFromOid(5, item), E_FAIL) << "a bare record identifier";
    EXPECT_EQ(app->GetItemFromOid(0x80000006, item), MAPI_E_NOT_FOUND);
    // The extended lookup accepts flag 0 (used below) but refuses flag 1.
    EXPECT_EQ(app->GetItemFromOidEx(0x80000005, 1, item), E_INVALIDARG);
    ASSERT_EQ(app->GetItemFromOid(0x80000005, item), S_OK);
    QString text;
    EXPECT_EQ(item->GetProperty(ContactProperty::MobileTelephoneNumber, text), S_OK);
    EXPECT_EQ(text, "555 1234");
    EXPECT_EQ(item->GetProperty(ContactProperty::LastName, text), S_OK);
    // A property the record lacks reads as empty text with S_OK, unlike OpenProperty, which
    // reports a missing one as not found.
    EXPECT_TRUE(text.isEmpty());
    std::unique_ptr<QIODevice> stream;
    EXPECT_EQ(item->OpenProperty(0x00FE0064, stream), MAPI_E_NOT_FOUND);
    // An item stays readable after log-off, as a counted reference would.
    ASSERT_EQ(app->Logoff(), S_OK);
    // The item was fetched before Logoff and still opens its picture stream.
    ASSERT_EQ(item->OpenProperty(PIM_PROP_PICTURE, stream), S_OK);
    EXPECT_EQ(stream->readAll(), "bytes");

    ASSERT_EQ(app->Logon(), S_OK);
    const char *operations[] = {"Pim.GetItemFromOid", "Pim.GetItemFromOidEx", "Pim.GetProperty",
                                "Pim.OpenProperty", "Pim.Logoff", "Pim.Logon"};
    for (const char *operation : operations) {
        SCOPED_TRACE(operation);
        // The fault is armed with a count of 1, and the chain stops at its first failure, so each
        // iteration must end with the named operation's error.
        faults.Fail(operation, E_OUTOFMEMORY, 1);
        Result r = app->GetItemFromOid(0x80000005, item);
        if (Succeeded(r))
            r = app->GetItemFromOidEx(0x80000005, 0, item);
        if (Succeeded(r))
            r = item->GetProperty(ContactProperty::FirstName, text);
        if (Succeeded(r))
            r = item->OpenProperty(PIM_PROP_PICTURE, stream);
        if (Succeeded(r))
            r = app->Logoff();
        if (Succeeded(r))
            r = app->Logon();
        EXPECT_EQ(r, E_OUTOFMEMORY);
        // Logs on again so the next iteration starts from a logged-on app whichever step failed;
        // the result is not checked.
        app->Logon();
    }
}

// The writer keeps identifiers unique and inside the range the application answers.
TEST(PimVolumeWriter, IdentifiersAndRollback)
{
    zvtest::TempDevice device;
    const QString path = device.Device().VolumePath();
    PimVolumeWriter writer;
    // Unlike Mount, the writer's Open accepts a path where no volume exists yet.
    ASSERT_EQ(writer.Open(path), S_OK);
    ASSERT_EQ(writer.Begin(), S_OK);
    uint32_t oid = 0;
    // An identifier of 0 asks the writer to choose one, which it returns through the pointer.
    EXPECT_EQ(writer.AddContact(Named(0, "Auto"), &oid), S_OK);
    EXPECT_GT(oid, 0u);
    EXPECT_EQ(writer.AddContact(Named(oid, "Twin")), E_INVALIDARG);
    // 0x80000000 would collide with the top bit that item identifiers carry, so the writer refuses
    // it.
    EXPECT_EQ(writer.AddContact(Named(0x80000000u, "Too high")), E_INVALIDARG);
    writer.Rollback();
    PimVolume volume;
    ASSERT_EQ(volume.Mount(path), S_OK);
    PimDatabase db;
    ASSERT_EQ(db.Open(volume, "Contacts Database", {{PIM_PROP_SORT_NAME, 0}}), S_OK);
    std::vector<PimPropVal> values;
    // Rollback discarded the one added contact, so the database opens but holds no records.
    EXPECT_EQ(db.ReadNextRecord({PIM_PROP_RECORD_ID}, values), PIM_E_NO_MORE_ITEMS);
}

// A picture is decoded to the asked square whatever its shape; garbage is refused.
TEST(DecodeSquarePicture, SizesAndFailures)
{
    // A 30×90 source checks that a non-square shape still yields a square.
    QImage tall(30, 90, QImage::Format_RGB32);
    tall.fill(Qt::yellow);
    QByteArray png;
    QBuffer out(&png);
    out.open(QIODevice::WriteOnly);
    tall.save(&out, "PNG");
    // The sizes run from 1 up to 300, which is larger than either source side.
    for (int size : {1, 22, 40, 300}) {
        QBuffer in(&png);
        in.open(QIODevice::ReadOnly);
        QImage image;
        EXPECT_EQ(DecodeSquarePicture(in, size, image), S_OK);
        EXPECT_EQ(image.size(), QSize(size, size));
    }
    // Only the GIF signature is present, with no image data behind it.
    QByteArray garbage("GIF89a?");
    QBuffer bad(&garbage);
    bad.open(QIODevice::ReadOnly);
    QImage image;
    EXPECT_TRUE(Failed(DecodeSquarePicture(bad, 40, image)));
    // A failed decode leaves the output image null.
    EXPECT_TRUE(image.isNull());
    QBuffer in(&png);
    in.open(QIODevice::ReadOnly);
    EXPECT_EQ(DecodeSquarePicture(in, 0, image), E_INVALIDARG);
    FaultPlan faults{kPimFaultPoints};
    faults.Fail("Pim.DecodePicture");
    // Fail given only the operation name makes the decoder return E_FAIL.
    EXPECT_EQ(DecodeSquarePicture(in, 40, image, &faults), E_FAIL);
}
