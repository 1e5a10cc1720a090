/*
 * Mounts and unmounts a contacts volume by holding a read-only PimConnection, asking the optional
 * fault plan before each operation.
 */
#include "platform/pim/pimvolume.h"

#include "platform/pim/pimconnection.h"

namespace zv {

Result CheckFault(FaultPlan *faults, const char *operation)
{
    return faults ? faults->Check(operation) : S_OK;
}

PimVolume::PimVolume(FaultPlan *faults) : m_faults(faults) {}

PimVolume::~PimVolume() = default;

Result PimVolume::Mount(const QString &path)
{
    if (const Result fault = CheckFault(m_faults, "Pim.MountVolume"); Failed(fault))
        return fault;
    // A second Mount is refused rather than replacing the connection already held.
    if (m_connection)
        return E_ACCESSDENIED;
    m_connection = PimConnection::Open(path, PimConnection::Mode::ExistingReadOnly);
    return m_connection ? S_OK : E_FAIL;
}

Result PimVolume::Unmount()
{
    if (!m_connection)
        return E_FAIL;
    m_connection.reset();
    return CheckFault(m_faults, "Pim.UnmountVolume");
}

}  // namespace zv
