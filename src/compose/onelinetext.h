#pragma once
// Texts that must stay on one line: a quick text (one line of textinfo.dat each), a
// typed recipient and the signature. A line break pasted into them becomes a space.
#include <QString>

namespace zv {

/// `text` with every line break (CR LF as one, CR, LF, vertical tab, form feed, next
/// line U+0085, line and paragraph separators) replaced by one space; anything else is
/// kept as it is. An empty text stays empty.
QString OneLineText(const QString &text);

}  // namespace zv
