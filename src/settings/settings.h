#pragma once
// Every option of the program, held in memory. Other subsystems read the values
// here; only the settings store reads and writes the registry key.
#include "settings/colortheme.h"

#include <QString>
#include <cstdint>

namespace zv {

// The message list formats (ONELINE).
inline constexpr uint32_t ONELINE_TWO_LINES = 0;  // list rows of two lines
inline constexpr uint32_t ONELINE_ONE_LINE = 1;   // list rows of one line
inline constexpr uint32_t ONELINE_VARIABLE = 2;   // the variable-height chat list

struct Settings {
    ColorTheme theme;             // CLRSEL, the four theme colours, BORDER, SELSTYLE
    uint32_t initRun = 1;         // INITRUN: 1 until the first load has completed
    uint32_t colorThemeIndex = 6; // CLRTHEME: 0-8
    QString signature;            // SIGNATURE: at most 259 characters
    uint32_t useSignature = 0;    // USESIG
    uint32_t autoCaps = 1;        // AUTOCAPS
    uint32_t confirmDelete = 1;   // CONDEL
    uint32_t emoticons = 1;       // EMOTICONS: draw emoticons as pictures
    uint32_t wordWrap = 0;        // WORDWRAP: word wrap in the edit boxes
    uint32_t sortNew = 1;         // SORTNEW: newest conversation first
    uint32_t noDate = 0;          // NODATE: message items without their date line
    uint32_t oneLine = ONELINE_VARIABLE;  // ONELINE: one of the formats above
    uint32_t fontHeight = 20;     // FONTHGT: message font height in pixels
    uint32_t notify = 1;          // NOTIFY: desktop notification for a text arriving in the background
    bool shortcutPointsHere = false;  // "System Shortcut to ZV", read from the system
    bool sentNoticeOn = true;         // "Notify on Message Sent", read from the system
};

}  // namespace zv
