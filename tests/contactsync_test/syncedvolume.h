#pragma once
// A device whose contacts volume takes one source's batches, as contacts-sync writes
// them, and answers what the volume holds.
#include "platform/pim/contactsourcewriter.h"
#include "tempdevice.h"

#include <QStringList>

namespace zvtest {

class SyncedVolume {
public:
    /// A device with one contact imported by hand ("Hand"), which no source may touch.
    SyncedVolume();
    /// Applies a batch under the source key `key`; a failure fails the calling test.
    void Apply(const zv::ContactSourceBatch &batch, const QString &key = QStringLiteral("test:1"));
    /// The sort names in the volume, sorted, the hand-imported contact included.
    QStringList Names() const;
    /// The record identifier of the contact sorted as `sortName` (0: none).
    uint32_t Oid(const QString &sortName) const;
    /// Every line the source said, in order.
    QStringList &Notices() { return m_notices; }
    const TempDevice &Device() const { return m_device; }

private:
    TempDevice m_device;
    zv::ContactSourceWriter m_writer;
    QStringList m_notices;
};

}  // namespace zvtest
