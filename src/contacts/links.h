#pragma once
// Which words of a message are links: phone numbers, e-mail and web addresses. A word
// is a piece of a line between single spaces, already trimmed.
#include <QString>

namespace zv {

enum LinkKind : int {
    LINK_NONE = 0,   // not a link
    LINK_PHONE = 2,  // place a voice call
    LINK_EMAIL = 4,  // write an e-mail
    LINK_WEB = 5,    // open the browser
};

/// The first test that holds, in the order phone, e-mail, web; LINK_NONE otherwise.
LinkKind ClassifyWord(const QString &word);
/// A run of three digits followed (anywhere later) by a run of four digits.
bool IsPhoneNumber(const QString &word);
/// local@domain.suffix made of e-mail characters; false when the last dot is right
/// after the "@", ends the word, or stands before the "@".
bool IsEmailAddress(const QString &word);
/// Web characters only, no double dot or one-letter label after the first dot, and one
/// of the known parts ("www", ".com", "http", ...) written in lower case.
bool IsWebAddress(const QString &word);

}  // namespace zv
