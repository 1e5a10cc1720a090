#pragma once
// Writes the contacts of a synchronised address book (a "source": a folder of vCards,
// a desktop address book) into the contacts volume, keyed by the source and each
// contact's own identifier there. One batch is one transaction. Only records this
// writer made for the same source are ever changed or removed: contacts imported by
// hand and those of other sources stay as they are. A source made of several books
// keeps each under "SOURCE/BOOK", removed and counted with the source.
#include "platform/core/result.h"
#include "platform/pim/pimcontactrecord.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace zv {

class PimConnection;

/// One contact as its source has it: its identifier there and what goes into the volume.
struct SourcedContact {
    QString uid;                // the source's identifier of the contact (not empty)
    PimContactRecord record;    // names, fields and picture (its `oid` is ignored)
};

/// What changed in one source.
struct ContactSourceBatch {
    std::vector<SourcedContact> current;  // contacts that are new or may have changed
    QStringList removed;                  // identifiers the source no longer has
    bool complete = false;                // `current` is the source's whole content: the
                                          // source's other records are removed too
};

/// What one batch did.
struct ContactSourceCounts {
    int added = 0;      // new records
    int updated = 0;    // records written again because the contact changed
    int removed = 0;    // records removed
    int unchanged = 0;  // contacts found as they were stored
};

class ContactSourceWriter {
public:
    ContactSourceWriter();
    ~ContactSourceWriter();

    /// Opens the existing volume at `path` for writing (older volumes are brought up to
    /// date); E_FAIL when it is missing, not a contacts volume or cannot be written.
    Result Open(const QString &path);
    /// Applies `batch` for `source` in one transaction: a new identifier adds a record, a
    /// known one whose contact changed rewrites its record (same record identifier), a
    /// removed one removes its record. A contact with an empty identifier is left out;
    /// when one identifier comes twice the last wins. E_FAIL (nothing kept) when the
    /// volume cannot be written; `counts` is then left as zero.
    Result Apply(const QString &source, const ContactSourceBatch &batch, ContactSourceCounts *counts = nullptr);
    /// Removes every record of `source` and of its books ("SOURCE/...") in one transaction and answers how many in
    /// `removed`; E_FAIL (nothing kept) when the volume cannot be written.
    Result RemoveSource(const QString &source, int *removed = nullptr);
    /// How many records `source` and its books have in the volume (0 when not open).
    int Count(const QString &source);

private:
    std::unique_ptr<PimConnection> m_connection;  // the volume being written
};

}  // namespace zv
