#pragma once
// An open database of a mounted volume, read record by record in a sort order. Each
// read advances to the next record and returns the asked properties in the asked
// order, absent ones flagged PIM_PROPNOTFOUND.
#include "platform/pim/pimproperty.h"
#include "platform/pim/pimvolume.h"

#include <vector>

struct sqlite3_stmt;

namespace zv {

class PimDatabase {
public:
    PimDatabase() = default;
    ~PimDatabase();
    PimDatabase(const PimDatabase &) = delete;
    PimDatabase &operator=(const PimDatabase &) = delete;

    /// Opens database `name` ("Contacts Database") of the mounted volume sorted by
    /// `sortOrder` (one or two keys). E_FAIL when the volume is not mounted or has no
    /// such database, E_INVALIDARG for an empty order or a key it cannot sort by;
    /// fault "Pim.OpenDatabase".
    Result Open(PimVolume &volume, const QString &name, const std::vector<PimSortKey> &sortOrder);
    /// Reads the next record's properties `props` into `out` (replacing its contents).
    /// PIM_E_NO_MORE_ITEMS after the last record, E_FAIL when not open or the volume
    /// cannot be read; fault "Pim.ReadRecord". An unknown property comes back flagged.
    Result ReadNextRecord(const std::vector<PimPropId> &props, std::vector<PimPropVal> &out);
    /// Closes the database; harmless when not open.
    void Close();

private:
    PimVolume *m_volume = nullptr;  // the volume the database belongs to
    sqlite3_stmt *m_cursor = nullptr;  // the records in sort order
};

}  // namespace zv
