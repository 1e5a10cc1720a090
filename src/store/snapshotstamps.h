#pragma once
// What a stored copy of the conversation list depends on, each part as text. The copy
// is true only while every part is as it was when the copy was made:
//   messages   the store's change counter, its generation and schema (every writer of
//              a message, recipient or Outbox state moves the counter, by triggers)
//   contacts   the contacts volume's counter, generation and schema, as they were when
//              the program read the contacts (names and pictures come from them)
//   settings   the options that order the list (formatting options apply when a row
//              is drawn, from the stored values, so they play no part)
//   timeZone   the C library's zone: its name and a digest of its rules, since the
//              rows hold local times
//   program    the program's version and the copy's own format
// An empty messages, contacts or timeZone part means it could not be read: such
// stamps match nothing.
#include <QString>

namespace zv {

namespace mapi {
class StoreDatabase;
}

struct SnapshotStamps {
    QString messages;  // "v<schema> g<generation> c<counter>" of messages.db; empty: unknown
    QString contacts;  // the same of pim.vol; empty: unknown
    QString settings;  // the list-ordering options, e.g. "SORTNEW=1"
    QString timeZone;  // the zone's name and rule digest; empty: unknown
    QString program;   // program version and copy format

    /// True when every part is known.
    bool Complete() const { return !messages.isEmpty() && !contacts.isEmpty() && !timeZone.isEmpty(); }
    /// One text of every part, what the copy stores and compares.
    QString Text() const;
    friend bool operator==(const SnapshotStamps &, const SnapshotStamps &) = default;
};

/// The store's part, read on `db`; empty when the counter cannot be read (a store
/// without it, a failing read).
QString MessagesStamp(mapi::StoreDatabase &db);
/// The contacts volume's part, read from `volumePath`; an older volume is brought to
/// the version that keeps the counter. Empty when the volume is missing, not ours,
/// cannot be written (a read-only device) or cannot be read.
QString ContactsStamp(const QString &volumePath);
/// The C library's time zone as it is now: $TZ (and $TZDIR), the zone file it names
/// (or /etc/localtime) by its real path, and a digest of that file's bytes; empty
/// when the file is there but cannot be read.
QString TimeZoneStamp();

}  // namespace zv
