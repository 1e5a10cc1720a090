#pragma once
// The name the device's messaging system gives the sender of an arriving text that the
// network sent without one: the display name of the contact the number belongs to, as
// the device's own messaging stack stored it. The program finds a conversation's contact
// again at every load by that name (each of the contact's first and last names must
// occur in it) and the address, so a text stored with the bare number would lose its
// contact after a restart.
//
// Design notes
// 1. The contacts are walked in the order of the program's contact list (sort name,
//    case-insensitive; on a tie the record stored first), and the first contact that has
//    a first or last name and a field matching the address by the address rule
//    (addressrules.h: phone fields by digits, the e-mail and web fields as text, types
//    0 to 10 in order) names the sender. Contacts without a name are passed over: the
//    program never matches them to a conversation.
// 2. The name is "First Last": each name without its leading white space (as the contact
//    list keeps it), one blank only between two names. It contains both names, so the
//    program's name rule holds for that contact.
// 3. The contacts are read once, when the object is made; a volume that is missing, not
//    a contacts volume or unreadable gives no contacts, and the text keeps its number.
#include "platform/pim/addressrules.h"

#include <QString>
#include <vector>

namespace zv {

class SenderNames {
public:
    /// Reads the contacts of the volume at `volumePath` (never creating or writing it).
    explicit SenderNames(const QString &volumePath);

    /// The display name of the first contact (note 1) with a field matching `address`;
    /// empty when none matches.
    QString NameFor(const QString &address) const;
    /// NameFor(address), or `address` itself when no contact matches: what a phone shows
    /// for a number it does not know.
    QString NameOrAddress(const QString &address) const;
    /// How many named contacts were read.
    int ContactCount() const { return int(m_contacts.size()); }

private:
    struct Field {
        PreparedAddress address;  // the field's text, prepared for the rule
        bool phone = false;       // compared by digits (all but the e-mail and web fields)
    };
    struct Contact {
        QString displayName;       // "First Last" (note 2)
        std::vector<Field> fields; // the non-empty fields, in type order
    };

    std::vector<Contact> m_contacts;  // named contacts in the contact list's order
};

}  // namespace zv
