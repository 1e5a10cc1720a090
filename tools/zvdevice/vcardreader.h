#pragma once
// Reads vCard 2.1, 3.0 and 4.0 files into contacts records. Folded lines, quoted-
// printable values with soft line breaks, 2.1 charsets and inline or data-URI photos
// (JPEG, PNG) are understood. A card that cannot be read is reported with the line
// it starts on and left out; the others are still returned.
#include "platform/pim/pimcontactrecord.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

namespace zvdev {

/// One card that could be read.
struct VcardContact {
    int line = 0;                 // line of its BEGIN:VCARD
    zv::PimContactRecord record;  // what goes into the contacts volume
    QStringList notes;            // values that were left out, each with its line
};

/// One card that could not be read.
struct VcardProblem {
    int line = 0;    // line where the card starts (or the fault, when later)
    QString reason;  // what is wrong, for the user
};

struct VcardFile {
    std::vector<VcardContact> contacts;  // readable cards, in file order
    std::vector<VcardProblem> problems;  // cards left out
};

/// Reads every card of `bytes` (the whole file).
VcardFile ReadVcards(const QByteArray &bytes);

}  // namespace zvdev
