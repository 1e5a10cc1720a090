#pragma once
// Reading the contacts table from the device's contacts volume at start-up.
#include "contacts/contacttable.h"
#include "platform/core/faultplan.h"

#include <QString>

class QWidget;

namespace zv {

class MessageBoxHost;

/// Appends every contact of "Contacts Database" in the volume at `volumePath` to
/// `table`, sorted by sort name case-insensitively (falling back to the two-key order
/// when the volume refuses the first). False, with "Pim.vol mounting failed" shown,
/// when the volume cannot be mounted; false with nothing shown when the database
/// cannot be opened. True when it was read, also when unmounting failed (then
/// "Pim.vol unmounting failed" is shown). A read failure part-way keeps what was read.
/// The texts are plain OK boxes with no caption, owned by `owner`, shown through
/// `boxes` (null: nowhere).
bool LoadContacts(const QString &volumePath, ContactTable &table, MessageBoxHost *boxes, QWidget *owner,
                  FaultPlan *faults = nullptr);

}  // namespace zv
