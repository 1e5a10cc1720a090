/*
 * Test helpers for a device's pim.vol: one writes contact records through PimVolumeWriter, one
 * reads the sort names back through a read-only PimConnection, and one supplies a fixed hand-made
 * contact that sync tests check is left alone.
 */
#include "contactsvolume.h"

#include "platform/pim/pimconnection.h"
#include "platform/pim/pimvolumewriter.h"

#include <gtest/gtest.h>
#include <memory>

namespace zvtest {

QString WriteContactsVolume(const zv::DeviceFolder &device, const std::vector<zv::PimContactRecord> &records)
{
    const QString path = device.VolumePath();
    zv::PimVolumeWriter writer;
    // EXPECT rather than ASSERT: a failing step is recorded, the later steps still run and the
    // path is still returned.
    EXPECT_EQ(writer.Open(path), zv::S_OK);
    EXPECT_EQ(writer.Begin(), zv::S_OK);
    for (const zv::PimContactRecord &record : records)
        EXPECT_EQ(writer.AddContact(record), zv::S_OK);
    EXPECT_EQ(writer.Commit(), zv::S_OK);
    return path;
}

zv::PimContactRecord HandImportedContact()
{
    zv::PimContactRecord hand;
    hand.sortName = QStringLiteral("Hand");
    hand.mobileTelephoneNumber = QStringLiteral("5550199");
    return hand;
}

QStringList ContactSortNames(const zv::DeviceFolder &device)
{
    QStringList names;
    std::unique_ptr<zv::PimConnection> connection =
        zv::PimConnection::Open(device.VolumePath(), zv::PimConnection::Mode::ExistingReadOnly);
    // A volume that cannot be opened gives the same empty list as a volume without contacts.
    if (!connection)
        return names;
    zv::SqlStatement q = connection->Db().Prepare("SELECT sort_name FROM contacts ORDER BY sort_name");
    while (q.Next())
        names << q.Text(0);
    return names;
}

}  // namespace zvtest
