#pragma once
// The identifier of one folder or message in the message store: opaque bytes the
// record owns, plus the kind of thing it names.
#include <QByteArray>
#include <cstdint>

namespace zv {

enum FolderKind : int32_t {
    FOLDER_INBOX = 1,       // the store's receive folder
    FOLDER_OUTBOX = 2,
    FOLDER_SENT_ITEMS = 3,
};

struct StoreEntryId {
    QByteArray bytes;   // the identifier's bytes (a copy owned by the record); empty for none
    int32_t kind = -1;  // a FolderKind for folders, 0 for messages, -1 when made without values

    /// Number of bytes of the identifier.
    uint32_t size() const { return static_cast<uint32_t>(bytes.size()); }
    /// True when the identifier holds no bytes.
    bool isEmpty() const { return bytes.isEmpty(); }
    friend bool operator==(const StoreEntryId &, const StoreEntryId &) = default;
};

}  // namespace zv
