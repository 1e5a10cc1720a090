#pragma once
// The desktop's address books (Evolution Data Server, which GNOME Contacts and the
// Linux phone shells keep their contacts in) as synchronised sources, through libebook.
// One address book by its id, or every enabled one ("*", books added later included).
// Start connects each book, reads it whole into one complete batch (the catch-up), then
// follows a view of it: added, changed and removed contacts each go out as a batch. A
// contact goes through the vCard reader, so it is stored as an import would store it
// (names, numbers, e-mail, photo, with the reader's bounds); a photo kept as a local
// file is read in. A book that goes away keeps its contacts (said once) and is read
// again when it comes back. GLib's signals arrive through the Qt event loop of the
// thread this runs on (the main thread).
#include "platform/pim/contactsourcewriter.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace zvdev {

class EdsAddressBookSource : public QObject {
    Q_OBJECT
public:
    /// `book` is the address book's id this batch is of.
    using BatchSink = std::function<void(const QString &book, const zv::ContactSourceBatch &batch)>;
    using NoticeSink = std::function<void(const QString &line)>;

    /// Follows address book `book` (its id, or "*" for every one); nothing happens
    /// before Start.
    EdsAddressBookSource(const QString &book, BatchSink batches, NoticeSink notices, QObject *parent = nullptr);
    ~EdsAddressBookSource() override;

    /// Reaches the service, catches up with the book(s) and starts following them;
    /// false (said) when the service cannot be reached.
    bool Start();

    struct State;

private:
    std::unique_ptr<State> m_state;
};

}  // namespace zvdev
