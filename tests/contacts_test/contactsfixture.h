#pragma once
// Contacts volumes for tests: a temporary device whose pim.vol holds the given records.
#include "platform/pim/pimcontactrecord.h"
#include "tempdevice.h"

#include <QImage>
#include <vector>

namespace zvtest {

/// A record with the three names (null QString = absent property).
zv::PimContactRecord Contact(uint32_t oid, const QString &sortName, const QString &firstName,
                             const QString &lastName);

/// A temporary device with a contacts volume holding `records`.
class ContactsDevice {
public:
    explicit ContactsDevice(const std::vector<zv::PimContactRecord> &records);
    /// Path of pim.vol.
    QString VolumePath() const { return m_device.Device().VolumePath(); }

private:
    TempDevice m_device;
};

/// `image` encoded in `format` ("PNG", "JPEG").
QByteArray Encode(const QImage &image, const char *format);

}  // namespace zvtest
