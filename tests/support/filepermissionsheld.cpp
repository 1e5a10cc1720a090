/*
 * Drops the permission-bypassing capabilities from the calling thread's effective set in the
 * constructor and restores the saved set in the destructor, through the raw capget and capset
 * system calls in the version 3 two-word layout.
 */
#include "filepermissionsheld.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zvtest {

namespace {

// The calling thread's capability sets (pid 0 names the thread itself).
bool GetCapabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
}

bool SetCapabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
}

// All three capability numbers are below 32, so they all lie in the first word.
constexpr unsigned kPassOver = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

}  // namespace

FilePermissionsHeld::FilePermissionsHeld()
{
    __user_cap_data_struct data[2]{};
    // Nothing is saved when none of the three is effective, so the destructor then leaves the
    // thread alone.
    if (!GetCapabilities(data) || (data[0].effective & kPassOver) == 0)
        return;
    m_effective[0] = data[0].effective;
    m_effective[1] = data[1].effective;
    data[0].effective &= ~kPassOver;
    m_changed = SetCapabilities(data);
}

FilePermissionsHeld::~FilePermissionsHeld()
{
    // Reads the current permitted and inheritable sets so that only the effective words are put
    // back.
    __user_cap_data_struct data[2]{};
    if (!m_changed || !GetCapabilities(data))
        return;
    data[0].effective = m_effective[0];
    data[1].effective = m_effective[1];
    SetCapabilities(data);
}

}  // namespace zvtest
