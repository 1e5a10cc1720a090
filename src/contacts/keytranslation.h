#pragma once
// Keyboards whose letter keys send digits: the choosers translate such keys back into
// the letter printed on them, so that typing a name finds it.
#include <QChar>
#include <cstdint>

namespace zv {

inline constexpr int KEY_CODE_STAR = 0x77;   // the star key's code on the device
inline constexpr int KEY_CODE_POUND = 0x78;  // the pound key's code on the device

/// The letter the key `keyCode` ('1'-'9', KEY_CODE_STAR, KEY_CODE_POUND) stands for on
/// a keyboard of `layoutType`; `flags` is the key notification's flags word (type 3
/// takes the first letter when it equals the digit's value). A null QChar for every
/// other key and type (no translation).
QChar TranslateChooserKey(int layoutType, int keyCode, uint32_t flags);

}  // namespace zv
