#pragma once
// The quick-text file, textinfo.dat: a count line in decimal, then one quick text per
// line, each line ended by a line feed, the texts in UTF-8. Files written by another
// editor may end their lines with CR LF and may lack the last line feed.
#include "platform/core/faultplan.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <string_view>

namespace zv {

/// The fault points of the quick-text file: writing the new file and putting it in place.
inline constexpr std::array<std::string_view, 2> kQuickTextFaultPoints{"QuickTexts.Write", "QuickTexts.Rename"};

/// The texts of a file's contents: whole lines, each without its LF or CR LF; at most as
/// many as the count line says, fewer when fewer follow (a count that is not a number,
/// or negative, reads none). Empty lines are skipped; a line is cut at a NUL byte;
/// invalid UTF-8 becomes replacement characters. Never fails.
QStringList ParseQuickTextFile(const QByteArray &contents);
/// The contents that ParseQuickTextFile reads back as `texts` (empty texts aside).
QByteArray FormatQuickTextFile(const QStringList &texts);
/// Replaces the file at `path` with `contents` as a whole: a new private file (mode 0600)
/// in the same folder is written and synced, then renamed over the old one. False, with
/// the old file untouched and the new one removed, when any step fails.
bool ReplaceQuickTextFile(const QString &path, const QByteArray &contents, FaultPlan &faults);

}  // namespace zv
