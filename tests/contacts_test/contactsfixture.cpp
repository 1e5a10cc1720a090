#include "contactsfixture.h"

#include "platform/pim/pimvolumewriter.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace zvtest {

zv::PimContactRecord Contact(uint32_t oid, const QString &sortName, const QString &firstName,
                             const QString &lastName)
{
    zv::PimContactRecord record;
    record.oid = oid;
    record.sortName = sortName;
    record.firstName = firstName;
    record.lastName = lastName;
    return record;
}

ContactsDevice::ContactsDevice(const std::vector<zv::PimContactRecord> &records)
{
    zv::PimVolumeWriter writer;
    EXPECT_EQ(writer.Open(VolumePath()), zv::S_OK);
    EXPECT_EQ(writer.Begin(), zv::S_OK);
    for (const zv::PimContactRecord &record : records)
        EXPECT_EQ(writer.AddContact(record), zv::S_OK);
    EXPECT_EQ(writer.Commit(), zv::S_OK);
}

QByteArray Encode(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

}  // namespace zvtest
