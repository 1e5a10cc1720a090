#pragma once
// The named instance marker: the first process of a device that creates it owns it;
// later creators learn that it "already exists". It is a lock file in the user's
// private runtime folder, named per device, held with flock for the life of the
// object, so a crashed owner releases it automatically; the owner removes the file
// when it closes the marker.
#include "platform/core/devicefolder.h"
#include "platform/core/faultplan.h"
#include "platform/core/result.h"

#include <QByteArray>
#include <QString>

namespace zv {

/// The fault points the instance layer offers.
inline constexpr std::string_view kInstanceFaultPoints[] = {"Instance.CreateMarker"};

/// What creating the marker found.
enum class MarkerState { Failed, Created, AlreadyExists };

class InstanceMarker {
public:
    InstanceMarker() = default;
    ~InstanceMarker();
    InstanceMarker(const InstanceMarker &) = delete;
    InstanceMarker &operator=(const InstanceMarker &) = delete;

    /// Creates the marker `name` for `device`. Failed when the lock file cannot be made,
    /// there is no private runtime folder (or the fault plan says "Instance.CreateMarker");
    /// AlreadyExists when another holder has it.
    MarkerState Create(const DeviceFolder &device, const QString &name, FaultPlan *faults = nullptr);
    /// Releases the marker, removing the lock file when this object owned it (nothing
    /// happens when not created).
    void Close();
    /// Path of the lock file for a device and marker name; empty when there is no
    /// private runtime folder.
    static QString LockPath(const DeviceFolder &device, const QString &name);

private:
    int m_fd = -1;          // the open lock file (owned or not), -1 when closed
    QByteArray m_path;      // the lock file's path while this object owns the marker
};

}  // namespace zv
