#pragma once
// Auto-capitals: a letter typed at the start of a sentence has its case swapped.
//
// A sentence starts at the start of the text, after a full stop followed by one or two
// blanks or line breaks, after an empty line, and after a line break followed by one
// blank. Question and exclamation marks do not end a sentence. Only the ASCII letters
// are affected; a letter typed in capitals at a sentence start becomes lower case.
//
// The rules look at the characters before the caret as a phone's edit box holds them,
// where a line break is the two characters carriage return and line feed. A box here
// holds "\n" for a line break (pasted text may bring "\r" or "\r\n"), so every line
// break counts as that pair: "word\n" then is not a sentence start (a line break
// after a word), "word\n\n" is (an empty line) and "word\n " is (a break and a blank).
#include <QChar>
#include <QString>

class QPlainTextEdit;

namespace zv {

/// Whether a letter typed at character index `caret` of `text` starts a sentence. True for
/// an empty text (whatever the caret); false for a caret below 0 or beyond the text.
bool ShouldCapitalise(const QString &text, int caret);

/// The same decision for the caret of `box` (where typed text goes: the start of a
/// selection, which the typed character replaces).
bool ShouldCapitalise(const QPlainTextEdit &box);

/// `typed` as it goes into the box: with `autoCaps` an ASCII letter at a sentence start
/// has its case swapped; every other character, and anything without `autoCaps`, is
/// returned unchanged.
QChar AutoCapitalise(QChar typed, const QString &text, int caret, bool autoCaps);

}  // namespace zv
