#pragma once
// The moment a modem says a text was sent by the network. ModemManager gives it as a
// string: ISO 8601 with an offset in current versions ("2026-12-16T15:04:05+01:00", or
// "+01" without minutes), and "YYMMDDhhmmss+HH" (the offset in whole hours) before
// version 1.2.
#include <QDateTime>
#include <QString>

namespace zv::modem {

/// The moment in UTC; invalid for an empty text or one in none of these forms. A time
/// without an offset is taken as UTC.
QDateTime ParseModemTimestamp(const QString &text);

}  // namespace zv::modem
