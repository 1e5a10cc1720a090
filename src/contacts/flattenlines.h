#pragma once
// Turning a message text into one line of words: the characters that end a line or
// separate a message's parts become spaces, so that a word never spans them.
#include <QString>

namespace zv {

enum class LineBreaks {
    ToSpaces,  // carriage returns and line feeds become spaces too
    Kept,      // carriage returns and line feeds stay (text that is still laid out in lines)
};

/// Replaces every U+0001 with a space, in place, and with LineBreaks::ToSpaces every
/// carriage return (U+000D) and line feed (U+000A) as well. Nothing else changes: the
/// length stays the same, an empty text stays empty.
void FlattenLines(QString &text, LineBreaks breaks = LineBreaks::ToSpaces);

}  // namespace zv
