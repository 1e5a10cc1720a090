#pragma once
// File permissions that hold even for root. Tests often run as root, who reads a file
// of mode 0000 all the same; while a FilePermissionsHeld lives, the calling thread has
// no power to pass over permissions (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH and
// CAP_FOWNER leave its effective set), so a test can show what a user who may not read
// or write a file sees. Threads it starts meanwhile inherit that; threads started
// before keep theirs.

namespace zvtest {

class FilePermissionsHeld {
public:
    /// Drops those capabilities from this thread's effective set; a thread without
    /// them (not root) is left as it is.
    FilePermissionsHeld();
    /// Gives the thread back the effective set it had.
    ~FilePermissionsHeld();
    FilePermissionsHeld(const FilePermissionsHeld &) = delete;
    FilePermissionsHeld &operator=(const FilePermissionsHeld &) = delete;

private:
    unsigned m_effective[2] = {0, 0};  // the effective set before, in the kernel's two words
    bool m_changed = false;            // whether the set was changed (and must be restored)
};

}  // namespace zvtest
