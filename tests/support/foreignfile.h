#pragma once
// A SQLite file of another program: its own table with a row in it, stamped with that
// program's application id (or, with `stamped` false, with none), for the tests that
// check a device file which is not ours is refused and never written into.
#include <QByteArray>
#include <QString>

namespace zvtest {

/// Makes the file at `path` (replacing nothing: the path must be free); false on error.
bool MakeForeignSqliteFile(const QString &path, bool stamped = true);
/// The bytes of a file; empty when it cannot be read.
QByteArray FileBytes(const QString &path);

}  // namespace zvtest
