#pragma once
// The quick-text file, textinfo.dat: a count line in decimal, then one quick text per
// line, each line ended by a line feed, the texts in UTF-8. Files written by another
// editor may end their lines with CR LF and may lack the last line feed.
//
// Only a regular file of at most kMaxQuickTextFileBytes, valid UTF-8, is ever read: a
// folder, a FIFO, a device (a link to /dev/zero), a file too large or in another
// encoding, or one the user may not read is unreadable, and its caller must not write
// over it (the user's texts may be in it).
#include "platform/core/faultplan.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <string_view>

namespace zv {

/// The fault points of the quick-text file: writing the new file and putting it in place.
inline constexpr std::array<std::string_view, 2> kQuickTextFaultPoints{"QuickTexts.Write", "QuickTexts.Rename"};

/// The largest quick-text file read: far more than any list of stock phrases.
inline constexpr qsizetype kMaxQuickTextFileBytes = 1024 * 1024;

/// What reading the file found.
enum class QuickTextFileRead {
    Missing,     // no file of that name (a link to nothing is not missing: unreadable)
    Read,        // the contents are read whole
    Unreadable,  // there, but not a file that can be read (above)
};

/// Reads the file at `path` into `*contents` without ever blocking: it is opened
/// non-blocking, must be a regular file of at most kMaxQuickTextFileBytes and valid
/// UTF-8. `*contents` is emptied unless the answer is Read.
QuickTextFileRead ReadQuickTextFile(const QString &path, QByteArray *contents);
/// The texts of a file's contents: whole lines, each without its LF or CR LF; at most as
/// many as the count line says, fewer when fewer follow (a count that is not a number,
/// or negative, reads none). Empty lines are skipped; a line is cut at a NUL byte;
/// invalid UTF-8 becomes replacement characters. Never fails.
QStringList ParseQuickTextFile(const QByteArray &contents);
/// The contents that ParseQuickTextFile reads back as `texts` (empty texts aside). A
/// line break inside a text is written as a space (OneLineText), so that it can never
/// split the text in two and shift the texts after it.
QByteArray FormatQuickTextFile(const QStringList &texts);
/// Replaces the file at `path` with `contents` as a whole: a new private file (mode 0600)
/// in the same folder is written and synced, then renamed over the old one. False, with
/// the old file untouched and the new one removed, when any step fails.
bool ReplaceQuickTextFile(const QString &path, const QByteArray &contents, FaultPlan &faults);

}  // namespace zv
