#pragma once
// The address books a device keeps synchronised into its contacts volume, as the
// device registry holds them: under the key Software\Zorvane\Device\ContactSources
// of HKEY_LOCAL_MACHINE, value NextId (the next number to give) and one text value per
// source, named by its number: "folder<TAB>PATH" or "eds<TAB>UID" ("*": every address
// book). A value that reads as neither is shown as unknown and never synchronised.
#include "platform/core/result.h"

#include <QString>
#include <vector>

namespace zv {
class Registry;
}

namespace zvdev {

/// One configured source.
struct ContactSourceEntry {
    enum class Kind { Folder, Eds, Unknown };
    int id = 0;                 // its number in the registry (from 1)
    Kind kind = Kind::Unknown;  // what it is
    QString target;             // the folder's absolute path, the address book's id, or "*"

    /// The key its contacts are kept under in the contacts volume ("folder:3").
    QString Key() const;
    /// "folder PATH", "eds UID", "eds (all address books)" or "unknown", for the user.
    QString Describe() const;
};

class ContactSourceList {
public:
    /// Works on `registry`, which must outlive this.
    explicit ContactSourceList(zv::Registry &registry) : m_registry(registry) {}

    /// Every source, by number; an empty list when none is configured or the registry
    /// cannot be read.
    std::vector<ContactSourceEntry> Read();
    /// Adds a source and answers its new number in `id`; E_INVALIDARG when the same
    /// kind and target are already there, E_FAIL when the registry cannot be written.
    zv::Result Add(ContactSourceEntry::Kind kind, const QString &target, int *id);
    /// Removes source `id`; MAPI_E_NOT_FOUND when there is none, E_FAIL when the
    /// registry cannot be written.
    zv::Result Remove(int id);

private:
    zv::Registry &m_registry;
};

}  // namespace zvdev
