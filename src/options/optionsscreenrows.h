#pragma once
// The rows of the Options screen, in list order, and what each is bound to. The order
// is also the order in which "Done" applies them. Most rows are bound to a setting
// directly; four are bound to a value derived from the settings when the rows are
// built (OptionValues), which the screen turns back into the setting on "Done".
#include "layout/layoutmetrics.h"
#include "options/optionrowtable.h"
#include "settings/settings.h"

#include <cstdint>

namespace zv {

// Row indexes in list order.
enum OptionsRow : int {
    ROW_COLOR_THEME = 0,
    ROW_SELECT_COLOR,
    ROW_BORDERS,
    ROW_LIST_FORMAT,
    ROW_FONT_HEIGHT,
    ROW_EMOTICONS,
    ROW_NO_DATE,
    ROW_AUTO_CAPS,
    ROW_WORD_WRAP,
    ROW_USE_SIGNATURE,
    ROW_SIGNATURE,
    ROW_CONFIRM_DELETE,
    ROW_SORT_NEWEST,
    ROW_SYSTEM_SHORTCUT,
    ROW_SENT_NOTICE,
    ROW_DESKTOP_NOTIFICATIONS,
    OPTIONS_ROW_COUNT,
};

// Icons of the rows, by index in the Options icon list (bitmaps 116 and 117).
inline constexpr int OPTION_ICON_BOX = 0;          // an empty tick box
inline constexpr int OPTION_ICON_TICKED = 1;       // a ticked box
inline constexpr int OPTION_ICON_LEFT = 2;         // left arrow of a choice
inline constexpr int OPTION_ICON_RIGHT = 3;        // right arrow of a choice
inline constexpr int OPTION_ICON_DELETE = 9;       // "Confirm Delete"
inline constexpr int OPTION_ICON_SHORTCUT = 10;    // "System Shortcut to ZV"
inline constexpr int OPTION_ICON_TYPING = 11;      // the typing and sending options
inline constexpr int OPTION_ICON_DISPLAY = 12;     // the look of the lists
inline constexpr int OPTION_ICON_NOTICE = 13;      // "Desktop Notifications"
inline constexpr int OPTION_ICON_SORT = 17;        // "Sort by Newest"
inline constexpr int OPTION_ICON_EDIT = 24;        // the edit button of a text row
inline constexpr int OPTION_ICON_EMOTICON = 28;    // "Emoticons"
inline constexpr int OPTION_ICON_COUNT = 29;       // icons in the list

// The values the derived rows are bound to, made by BuildOptionRows.
struct OptionValues {
    uint32_t selectionColorIndex = 0;  // "Select Color": index in the six selection colours
    uint32_t fontHeightIndex = 2;      // "Message Font Height": index in the offered heights
    uint32_t shortcut = 0;             // "System Shortcut to ZV": 1 when it points here
    uint32_t sentNotice = 1;           // "Notify on Message Sent": 1 when the system shows it
};

/// The selection colour index of CLRSEL `color` (Red 0 ... Purple 5); `previous` for a
/// colour that is not one of the six.
uint32_t SelectionColorIndexFor(ColorRef color, uint32_t previous);
/// The font height index of FONTHGT among the offered heights: the metrics' own
/// (LayoutMetrics::OfferedFontHeights), with a FONTHGT of another screen class (16-28)
/// offered too in its sorted place; a height outside 16-28 gives 2.
uint32_t FontHeightIndexFor(uint32_t fontHeight, const LayoutMetrics &metrics);
/// The FONTHGT of font height index `index` among the heights offered while FONTHGT is
/// `current`; `current` for an index outside them.
uint32_t FontHeightForIndex(uint32_t index, const LayoutMetrics &metrics, uint32_t current);
/// Empties `rows` and builds the Options screen's rows bound to `settings` and
/// `values`. `values` gets its derived values first: the selection colour index from
/// CLRSEL (keeping the index it holds for an unknown colour), the font height index
/// and the two system options. Both must outlive the rows.
void BuildOptionRows(OptionRowTable &rows, Settings &settings, OptionValues &values, const LayoutMetrics &metrics);

}  // namespace zv
