#pragma once
// Waiting for a started copy of the program to take hand-overs: ready once its socket
// accepts a connection, bounded by the copy's own start rather than by a fixed pause.
#include <QProcess>
#include <QString>

namespace zvtest {

/// True once something listens on the local socket `socketPath`; false when `first`
/// ended or a minute passed first.
bool WaitUntilListening(QProcess &first, const QString &socketPath);

}  // namespace zvtest
