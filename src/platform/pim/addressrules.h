#pragma once
// The one rule by which two addresses are the same. It is loose on purpose: phone
// numbers are reduced to their digits and one must contain the other; there is no
// country-code or trunk-prefix handling. It decides which conversation a message
// joins and which contact a conversation belongs to, so it must not change. It sits
// with the contacts volume because the device's messaging system uses it too, to name
// an arriving text's sender from the contacts (sendernames.h).
#include <QString>

namespace zv {

/// The characters "0" to "9" of `text`, in order; everything else is dropped.
QString DigitsOnly(const QString &text);
/// True when `text` holds at least one "@" and one "." anywhere, in any order.
bool LooksLikeEmail(const QString &text);
/// The matching rule: with `phoneField` and neither side looking like an e-mail
/// address both are reduced to digits, otherwise compared as they are. Either side
/// shorter than 4 characters never matches; else true when one contains the other,
/// case-sensitively (equal texts match).
bool AddressesMatch(const QString &a, const QString &b, bool phoneField);

/// An address with the parts of the rule worked out once, for comparing one address
/// with many (the contact search) without changing the rule's answer.
struct PreparedAddress {
    QString text;        // the address as given
    QString digits;      // DigitsOnly(text)
    bool email = false;  // LooksLikeEmail(text)
};

/// Works out the parts of the rule for `text`.
PreparedAddress PrepareAddress(const QString &text);
/// Exactly AddressesMatch(a.text, b.text, phoneField).
bool AddressesMatch(const PreparedAddress &a, const PreparedAddress &b, bool phoneField);

}  // namespace zv
