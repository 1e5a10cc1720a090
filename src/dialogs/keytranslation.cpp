#include "dialogs/keytranslation.h"

namespace zv {
namespace {

// Letters for the digit keys 1 to 9, one string per keyboard family.
constexpr char kType3Digit[] = "etudgjxvn";   // type 3 when the flags equal the digit
constexpr char kType3Other[] = "ryifhkcbm";   // type 3 otherwise
constexpr char kType4And5[] = "ertdfgxcv";
constexpr char kType6[] = "wersdfxcv";

QChar DigitLetter(int layoutType, int digit, uint32_t flags)
{
    const int i = digit - 1;
    switch (layoutType) {
    case 3: return QLatin1Char(flags == uint32_t(digit) ? kType3Digit[i] : kType3Other[i]);
    case 4:
    case 5: return QLatin1Char(kType4And5[i]);
    case 6: return QLatin1Char(kType6[i]);
    default: return QChar();
    }
}

// Star and pound letters by family; a null QChar where the family keeps the key.
QChar StarPoundLetter(int layoutType, bool star)
{
    switch (layoutType) {
    case 1: return QLatin1Char(star ? 'Z' : 'B');
    case 5: return QLatin1Char(star ? 'S' : 'B');
    case 6: return QLatin1Char(star ? 'Z' : 'A');
    case 8: return QLatin1Char(star ? 'Y' : 'B');
    default: return QChar();
    }
}

}  // namespace

QChar TranslateChooserKey(int layoutType, int keyCode, uint32_t flags)
{
    if (keyCode >= '1' && keyCode <= '9')
        return DigitLetter(layoutType, keyCode - '0', flags);
    if (keyCode == KEY_CODE_STAR || keyCode == KEY_CODE_POUND)
        return StarPoundLetter(layoutType, keyCode == KEY_CODE_STAR);
    return QChar();
}

}  // namespace zv
