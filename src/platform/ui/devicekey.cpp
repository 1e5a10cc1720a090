/*
 * Turns a Qt key event into a device key: digits, star and pound (F8 and F9 too) get codes; other
 * keys return it default-constructed.
 */
#include "platform/ui/devicekey.h"

#include <QKeyEvent>

namespace zv {

DeviceKey DeviceKey::From(const QKeyEvent &event)
{
    const int key = event.key();
    DeviceKey device;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const int digit = key - Qt::Key_0;
        device.keyCode = '0' + digit;
        // flags carries the digit, 7 for Key_7, unless Alt is held, which gives 0.
        device.flags = event.modifiers().testFlag(Qt::AltModifier) ? 0u : uint32_t(digit);
    } else if (key == Qt::Key_Asterisk || key == Qt::Key_F8) {
        device.keyCode = KEY_CODE_STAR;
    } else if (key == Qt::Key_NumberSign || key == Qt::Key_F9) {
        device.keyCode = KEY_CODE_POUND;
    }
    return device;
}

}  // namespace zv
