#pragma once
// Helpers for address texts of the shape: a name in double quotes, then the address
// in angle brackets (either part may be missing), e.g. "Ann Lee" <+44 7700 900123>.
// Only leading white space is ever removed.
#include <QString>

namespace zv {

/// The text without its leading white space (names keep trailing blanks as typed).
QString TrimLeading(const QString &text);
/// Leading white space removed; then, when longer than 2 characters and both
/// starting and ending with a double quote, those two quotes dropped.
QString UnquoteText(const QString &text);
/// The text without its quoted name (first quote to the next, both included, when
/// the first is not the last character), leading white space removed, and every
/// "<", ">", carriage return and line feed removed.
QString AddressPart(const QString &text);
/// Only the characters between the two quotes when there are two (else the whole
/// text), leading white space removed, every carriage return and line feed removed.
QString NamePart(const QString &text);

}  // namespace zv
