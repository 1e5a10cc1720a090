#pragma once
// A mounted contacts volume. Mounting never creates a volume: the file must exist.
#include "platform/core/faultplan.h"
#include "platform/core/result.h"

#include <QString>
#include <memory>

namespace zv {

/// The fault points the contacts-volume layer offers.
inline constexpr std::string_view kPimFaultPoints[] = {
    "Pim.MountVolume", "Pim.UnmountVolume", "Pim.OpenDatabase", "Pim.ReadRecord",
    "Pim.CreateApp", "Pim.Logon", "Pim.Logoff", "Pim.GetItemFromOid", "Pim.GetItemFromOidEx",
    "Pim.GetProperty", "Pim.OpenProperty", "Pim.DecodePicture",
};

class PimConnection;

class PimVolume {
public:
    /// `faults` (may be null) is asked before every operation ("Pim.MountVolume",
    /// "Pim.UnmountVolume", and the database operations on this volume).
    explicit PimVolume(FaultPlan *faults = nullptr);
    ~PimVolume();

    /// Mounts the existing volume file; E_FAIL when it is missing or not a volume,
    /// E_ACCESSDENIED when already mounted.
    Result Mount(const QString &path);
    /// Unmounts; E_FAIL when nothing is mounted. The connection closes even when a
    /// planned failure is reported.
    Result Unmount();
    /// True between a successful Mount and Unmount.
    bool IsMounted() const { return m_connection != nullptr; }

    /// The open connection, for the database side; null when not mounted.
    PimConnection *Connection() const { return m_connection.get(); }
    /// The fault plan given at construction (may be null).
    FaultPlan *Faults() const { return m_faults; }

private:
    FaultPlan *m_faults = nullptr;                 // planned failures, or null
    std::unique_ptr<PimConnection> m_connection;  // the mounted volume
};

/// Asks a possibly absent plan for the code of `operation` (S_OK without a plan).
Result CheckFault(FaultPlan *faults, const char *operation);

}  // namespace zv
