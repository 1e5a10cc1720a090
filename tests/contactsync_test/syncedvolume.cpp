#include "syncedvolume.h"

#include "contactsvolume.h"
#include "platform/pim/pimconnection.h"

#include <gtest/gtest.h>

namespace zvtest {

SyncedVolume::SyncedVolume()
{
    zv::PimContactRecord hand;
    hand.sortName = QStringLiteral("Hand");
    hand.mobileTelephoneNumber = QStringLiteral("5550199");
    const QString path = WriteContactsVolume(m_device, {hand});
    EXPECT_EQ(m_writer.Open(path), zv::S_OK);
}

void SyncedVolume::Apply(const zv::ContactSourceBatch &batch, const QString &key)
{
    EXPECT_EQ(m_writer.Apply(key, batch), zv::S_OK);
}

QStringList SyncedVolume::Names() const
{
    QStringList names;
    std::unique_ptr<zv::PimConnection> connection =
        zv::PimConnection::Open(m_device.Device().VolumePath(), zv::PimConnection::Mode::ExistingReadOnly);
    if (!connection)
        return names;
    zv::SqlStatement q = connection->Db().Prepare("SELECT sort_name FROM contacts ORDER BY sort_name");
    while (q.Next())
        names << q.Text(0);
    return names;
}

uint32_t SyncedVolume::Oid(const QString &sortName) const
{
    std::unique_ptr<zv::PimConnection> connection =
        zv::PimConnection::Open(m_device.Device().VolumePath(), zv::PimConnection::Mode::ExistingReadOnly);
    if (!connection)
        return 0;
    zv::SqlStatement q = connection->Db().Prepare("SELECT oid FROM contacts WHERE sort_name = ?");
    q.Bind(1, sortName);
    return q.Next() ? uint32_t(q.Int(0)) : 0;
}

}  // namespace zvtest
