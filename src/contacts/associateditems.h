#pragma once
// The associated items of a message: the words of its text that are phone numbers,
// e-mail addresses or web addresses, each with the icon it is listed with and the
// action its choice starts.
//
// Words: the text is flattened first (line breaks and U+0001 become spaces, so a number
// broken over two lines is two words), then cut at every single space; each word but
// the last is trimmed of white space at both ends, the last is taken as it stands.
// Punctuation glued to a word stays part of it, an empty word is never an item, and a
// text without a space is one word.
#include "contacts/links.h"

#include <QList>
#include <QString>

namespace zv {

class Launcher;

/// Icon indexes of the kinds in bitmap 122.
inline constexpr int ICON_ASSOCIATED_PHONE = 10;
inline constexpr int ICON_ASSOCIATED_EMAIL = 11;
inline constexpr int ICON_ASSOCIATED_WEB = 12;
/// The longest word kept for the action; a longer chosen word is cut to this many characters.
inline constexpr int kAssociatedWordMax = 1023;

struct AssociatedItem {
    QString word;               // the word as found in the text
    LinkKind kind = LINK_NONE;  // LINK_PHONE, LINK_EMAIL or LINK_WEB
};

/// The icon a kind is listed with (10 phone, 11 e-mail, 12 web); -1 for LINK_NONE.
int AssociatedItemIcon(LinkKind kind);
/// The kind listed with an icon index; LINK_NONE for any other index.
LinkKind AssociatedItemKind(int icon);
/// Every word of `text` that is a link, in text order (a word found twice is listed
/// twice); empty when there is none or the text is empty.
QList<AssociatedItem> FindAssociatedItems(const QString &text);
/// Whether FindAssociatedItems would find anything; stops at the first link.
bool HasAssociatedItem(const QString &text);
/// Runs the item's action: a voice call to a phone number, a new e-mail to an address,
/// the browser on a web address; the word is first cut to kAssociatedWordMax characters.
/// Whether a program started is not reported (the device did not check it); nothing
/// happens for LINK_NONE.
void RunAssociatedItem(Launcher &launcher, const AssociatedItem &item);

}  // namespace zv
