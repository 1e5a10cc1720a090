#pragma once
// Keyboards whose letter keys send digits: the choosers translate such keys back into
// the letter printed on them, so that typing a name finds it.
#include "platform/ui/devicekey.h"

#include <QChar>
#include <cstdint>

namespace zv {

/// The letter the key `keyCode` ('1'-'9', KEY_CODE_STAR, KEY_CODE_POUND) stands for on
/// a keyboard of `layoutType`; `flags` is the key notification's flags word (type 3
/// takes the first letter when it equals the digit's value; see DeviceKey for what it
/// holds here). A null QChar for every other key and type (no translation).
QChar TranslateChooserKey(int layoutType, int keyCode, uint32_t flags);

}  // namespace zv
