/*
 * Builds the inputs the contacts tests hand to a temporary device: Contact fills only the oid and
 * the three names, ContactsDevice writes the given records into its volume when constructed, and
 * Encode returns an image's bytes in the asked format.
 */
#include "contactsfixture.h"

#include "contactsvolume.h"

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
    WriteContactsVolume(m_device, records);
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
