#pragma once
// Reads vCard 2.1, 3.0 and 4.0 files into contacts records. Folded lines, quoted-
// printable values with soft line breaks, 2.1 charsets and inline or data-URI photos
// (JPEG, PNG) are understood; lines may end in LF, CR LF or CR CR LF. A card that
// cannot be read is reported with the line it starts on and left out; the others are
// still returned. A card is never left out for its text alone: bytes not valid in the
// value's charset become U+FFFD, noted and counted.
//
// What one card may cost is bounded, so memory stays proportional to the file:
//   - a text value (N, FN, ORG, TEL, EMAIL, URL, UID) longer than 64 KiB as written, or a
//     property whose name and parameters pass 64 KiB, is left out with a note;
//   - a photo larger than 8 MiB decoded is left out with a note (phones' contact
//     photos are tens of kilobytes);
//   - a card keeps its first 100 notes and counts the rest in one more.
#include "platform/pim/pimcontactrecord.h"

#include <QByteArray>
#include <QStringList>
#include <vector>

namespace zvdev {

/// One card that could be read.
struct VcardContact {
    int line = 0;                 // line of its BEGIN:VCARD
    zv::PimContactRecord record;  // what goes into the contacts volume
    QString uid;                  // its UID (trimmed); empty when the card has none
    QStringList notes;            // values that were left out or mended, each with its line
    int replacedCharacters = 0;   // characters read as U+FFFD (not valid in their charset)
    int leftOutValues = 0;        // values left out for their size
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
