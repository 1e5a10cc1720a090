#pragma once
// Putting a picked quick text or emoticon code into a compose box at the caret.
#include <QString>

class QPlainTextEdit;

namespace zv {

/// Inserts `text` at the caret of `box` (a selection is not replaced) and puts
/// the caret after it. An emoticon code stands apart as a word: a space goes in front
/// of it unless the text before it is empty or ends in a space, and one always after
/// it (the caret then after that space). A quick text goes in as it is. An empty
/// `text` changes nothing.
void InsertIntoBox(QPlainTextEdit &box, const QString &text, bool emoticonMode);

}  // namespace zv
