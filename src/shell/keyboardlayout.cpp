/*
 * Maps OEM information text to a keyboard family number by comparing short literals at fixed
 * character offsets. The rules run in order and each match overwrites `type`, so the last matching
 * rule decides.
 */
#include "shell/keyboardlayout.h"

namespace zv {
namespace {

// True when `text` holds `part` starting at `position` (false past the end).
bool At(const QString &text, qsizetype position, const char *part)
{
    // Out of range is false, not an error: for a 3-character text, At(text, 2, "xy") is false,
    // since 3 < 2 + 2.
    const QLatin1String p(part);
    return text.size() >= position + p.size() && QStringView(text).mid(position, p.size()) == p;
}

}  // namespace

int KeyboardLayout::TypeFromOemInfo(const QString &oem)
{
    int type = -1;
    if (At(oem, 0, "MotoQ")) {
        type = 0;
        if (At(oem, 5, "9") && (At(oem, 6, "M") || At(oem, 6, "c") || At(oem, 6, "C") ||
                                At(oem, 6, "e")))
            type = 2;
        if (At(oem, 5, "2"))
            type = 2;
        // Checked after the digit rules in the same block, so this match overrides the 2 set just
        // above.
        if (At(oem, 5, " Norm"))
            type = 1;
    }
    if (At(oem, 0, "SG"))
        type = At(oem, 5, "61") ? 5 : 3;
    if (At(oem, 0, "SPH") && At(oem, 7, "5"))
        type = 4;
    if (At(oem, 0, "T-Mo") && At(oem, 9, "Da"))
        type = 6;
    if (At(oem, 0, "HTC") && At(oem, 4, "S") && At(oem, 5, "62"))
        type = 6;
    if (At(oem, 0, "Treo500"))
        type = 8;
    if (At(oem, 0, "Palm Tr"))
        type = 7;
    return type;
}

}  // namespace zv
