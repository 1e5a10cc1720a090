#pragma once
// A new phone comes with its store and contacts: a device folder that does not exist
// yet, or holds none of the device files, is made into an empty device (folder 0700,
// files 0600): registry.db, messages.db with its stores, folders and the device's own
// number, and pim.vol with an empty contacts database. A folder that holds some of the
// files is never touched here, so a missing or damaged file of a used device still
// shows the failure its reader reports.
#include "platform/core/devicefolder.h"

#include <QString>
#include <QStringList>

namespace zv {

class NewDevice {
public:
    /// The files whose presence marks a device in use (textinfo.dat is made by the
    /// quick texts when first saved, not here).
    static const QStringList &FileNames();
    /// True when the folder is missing or holds none of FileNames() (an unreadable
    /// folder counts as holding some: it is left alone).
    static bool IsNew(const DeviceFolder &device);
    /// Makes the empty device: the folder (made or set to 0700) and the three database
    /// files. Existing files are opened and kept. False with `error` (may be null) naming what could not be made.
    static bool Create(const DeviceFolder &device, QString *error = nullptr);
    /// Create() when IsNew(); true when nothing had to be made.
    static bool CreateWhenNew(const DeviceFolder &device, QString *error = nullptr);
};

}  // namespace zv
