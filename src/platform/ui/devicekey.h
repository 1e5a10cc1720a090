#pragma once
// A key press as the device's key notification gives it to a list: the device's key
// code and the notification's flags word.
//
// On the device, a keyboard whose keys carry two letters and a digit (the keyboard
// family 3 of the choosers) sends the digit's key code for either letter and tells
// them apart in the flags word: the digit's own value for the key's first letter,
// anything else for its second. A Linux keyboard layout reports a digit key as the
// digit, and a key held with Alt as the same digit with the Alt modifier; so a digit
// pressed alone stands for the first letter and a digit pressed with Alt for the
// second. Nothing else in the key event (Caps Lock, Ctrl, the keypad) changes the
// flags word.
#include <cstdint>

class QKeyEvent;

namespace zv {

inline constexpr int KEY_CODE_STAR = 0x77;   // the star key's code on the device
inline constexpr int KEY_CODE_POUND = 0x78;  // the pound key's code on the device

struct DeviceKey {
    int keyCode = 0;     // '0'-'9', KEY_CODE_STAR or KEY_CODE_POUND; 0 for any other key
    uint32_t flags = 0;  // for a digit key: its value when pressed alone, 0 with Alt held

    /// The device key for `event`: digits of the main row or the keypad as '0'-'9', star
    /// (* or F8) and pound (# or F9) as their device codes; every other key has code 0
    /// and flags 0.
    static DeviceKey From(const QKeyEvent &event);
};

}  // namespace zv
