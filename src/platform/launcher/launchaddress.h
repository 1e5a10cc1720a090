#pragma once
// The addresses handed to other programs, in the only forms they are ever handed over:
// absolute URLs of the schemes http, https, mailto and tel, fully percent-encoded. A
// message's word can thus never reach a program as a file name, an option (a URL
// always begins with its scheme) or a second argument, and never names a local file or
// script (file:, javascript:, data: and every other scheme are refused).
#include <QString>

namespace zv {

/// The only schemes the launcher ever opens.
inline constexpr const char *kLaunchSchemes[] = {"http", "https", "mailto", "tel"};

/// A web word as a URL: "http://" is put in front of a word without a scheme (the
/// browser would take a bare "www.example.com" for a file name); a word that starts with
/// "http://" or "https://" (any case) is kept. Empty for any other scheme, for a word
/// that does not make a URL with a host, and for an empty word.
QString WebAddressUrl(const QString &word);
/// "mailto:" and the address, with every character that could start a query or header
/// ("?", "&", "#") or break the argument percent-encoded. A leading "mailto:" of the
/// word is not doubled. Empty for an empty address.
QString MailAddressUrl(const QString &word);
/// "tel:" and the word as it is shown (a leading "tel:" is not doubled), percent-encoded
/// except for the characters a dial string uses. Characters that are never drawn
/// (control and format characters: a NUL, a tab, a zero-width space) are left out, so
/// the dialler gets the number the user saw. Empty for a word with nothing else.
QString CallAddressUrl(const QString &word);

}  // namespace zv
