#include "contactsvolume.h"

#include "platform/pim/pimvolumewriter.h"

#include <gtest/gtest.h>

namespace zvtest {

QString WriteContactsVolume(const zv::DeviceFolder &device, const std::vector<zv::PimContactRecord> &records)
{
    const QString path = device.VolumePath();
    zv::PimVolumeWriter writer;
    EXPECT_EQ(writer.Open(path), zv::S_OK);
    EXPECT_EQ(writer.Begin(), zv::S_OK);
    for (const zv::PimContactRecord &record : records)
        EXPECT_EQ(writer.AddContact(record), zv::S_OK);
    EXPECT_EQ(writer.Commit(), zv::S_OK);
    return path;
}

}  // namespace zvtest
