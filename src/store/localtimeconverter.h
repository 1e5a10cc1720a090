#pragma once
// Store times turned into the user's local time for a pass over many messages. The
// plain conversion (LocalTimeOf) has the C library look up the system's time zone
// again for every value, which costs a file-system check each time; this looks it up
// once, when made, and gives the same result for every value.
#include "model/systemtime.h"
#include "platform/mapi/propvalue.h"

namespace zv {

class LocalTimeConverter {
public:
    /// Takes the system's time zone as it is now (a later change is not seen).
    LocalTimeConverter();

    /// The same as LocalTimeOf(value): an empty time for a value that is not a time;
    /// times before 1970 or past 2038, and any the C library cannot convert, go the
    /// plain way.
    SystemTime Convert(const mapi::PropValue &value) const;
};

}  // namespace zv
