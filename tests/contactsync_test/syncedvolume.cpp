/*
 * Wraps a temporary device whose contacts volume is opened by a ContactSourceWriter at
 * construction; Apply routes batches through that writer, while Names and Oid read the volume back
 * through their own connections.
 */
#include "syncedvolume.h"

#include "contactsvolume.h"
#include "platform/pim/pimconnection.h"

#include <gtest/gtest.h>

namespace zvtest {

SyncedVolume::SyncedVolume()
{
    // The hand-imported record is written before the writer opens the path, so every batch meets
    // it already present.
    const QString path = WriteContactsVolume(m_device, {HandImportedContact()});
    EXPECT_EQ(m_writer.Open(path), zv::S_OK);
}

void SyncedVolume::Apply(const zv::ContactSourceBatch &batch, const QString &key)
{
    EXPECT_EQ(m_writer.Apply(key, batch), zv::S_OK);
}

QStringList SyncedVolume::Names() const { return ContactSortNames(m_device.Device()); }

uint32_t SyncedVolume::Oid(const QString &sortName) const
{
    std::unique_ptr<zv::PimConnection> connection =
        zv::PimConnection::Open(m_device.Device().VolumePath(), zv::PimConnection::Mode::ExistingReadOnly);
    // A volume that cannot be opened read-only answers 0, the same answer as an unknown sort name.
    if (!connection)
        return 0;
    zv::SqlStatement q = connection->Db().Prepare("SELECT oid FROM contacts WHERE sort_name = ?");
    q.Bind(1, sortName);
    return q.Next() ? uint32_t(q.Int(0)) : 0;
}

}  // namespace zvtest
