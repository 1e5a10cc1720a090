/*
 * Turns the settings into the Options screen's rows, each bound to a field: either a Settings
 * field directly, or an OptionValues field holding an index or flag derived from the settings.
 * BuildOptionRows fills those derived values first and then rebuilds the table in a fixed order.
 * The helpers translate in both directions between stored values (CLRSEL, FONTHGT) and positions
 * in a row's choice list.
 */
#include "settings/optionsscreenrows.h"

#include "resources/stringtable.h"
#include "settings/colorthemes.h"

namespace zv {
namespace {

// A font row's choice index is a position in one of these two arrays, so for a given screen size
// FontHeightIndexFor and FontHeightForIndex must use the same array.
constexpr uint32_t kSmallHeights[] = {16, 18, 20};
constexpr uint32_t kLargeHeights[] = {22, 24, 26, 28};

QStringList StringsById(std::initializer_list<int> ids)
{
    QStringList texts;
    for (int id : ids)
        texts.append(LoadResourceString(id));
    return texts;
}

QStringList FontHeightChoices(bool largeScreen)
{
    QStringList texts;
    if (largeScreen) {
        for (uint32_t h : kLargeHeights)
            texts.append(QString::number(h));
    } else {
        for (uint32_t h : kSmallHeights)
            texts.append(QString::number(h));
    }
    return texts;
}

}  // namespace

// Matches exact colour values only, so a CLRSEL that equals none of the six (for example one set
// by hand) keeps the previous index instead of jumping to another choice.
uint32_t SelectionColorIndexFor(ColorRef color, uint32_t previous)
{
    for (int i = 0; i < kSelectionColorCount; ++i) {
        if (SelectionColorAt(i) == color)
            return uint32_t(i);
    }
    return previous;
}

uint32_t FontHeightIndexFor(uint32_t fontHeight, bool largeScreen)
{
    const uint32_t *heights = largeScreen ? kLargeHeights : kSmallHeights;
    const uint32_t count = largeScreen ? std::size(kLargeHeights) : std::size(kSmallHeights);
    for (uint32_t i = 0; i < count; ++i) {
        if (heights[i] == fontHeight)
            return i;
    }
    // A height not in the list selects the third entry, which is 20 on a small screen and 26 on a
    // large one; for example, FONTHGT 17 on a small screen shows as 20.
    return 2;
}

// Gives the height for a chosen index. An index past the end of the array returns `current`, so
// the height stays unchanged.
uint32_t FontHeightForIndex(uint32_t index, bool largeScreen, uint32_t current)
{
    if (largeScreen)
        return index < std::size(kLargeHeights) ? kLargeHeights[index] : current;
    return index < std::size(kSmallHeights) ? kSmallHeights[index] : current;
}

void BuildOptionRows(OptionRowTable &rows, Settings &settings, OptionValues &values, bool largeScreen)
{
    // These four derived values are set before the rows are built, because the rows are bound to
    // their addresses.
    values.selectionColorIndex = SelectionColorIndexFor(settings.theme.selectionColor, values.selectionColorIndex);
    values.fontHeightIndex = FontHeightIndexFor(settings.fontHeight, largeScreen);
    // The two system flags become 0 or 1 fields so that on/off rows can bind to them.
    values.shortcut = settings.shortcutPointsHere ? 1 : 0;
    values.sentNotice = settings.sentNoticeOn ? 1 : 0;

    auto onOff = [](int labelId, uint32_t *bound, int icon) {
        return MakeOptionRow(LoadResourceString(labelId), OPTION_ON_OFF, bound, nullptr, icon);
    };
    auto choice = [](int labelId, uint32_t *bound, const QStringList &choices) {
        return MakeOptionRow(LoadResourceString(labelId), OPTION_CHOICE, bound, nullptr, OPTION_ICON_DISPLAY,
                             choices);
    };
    // The table is cleared first, so calling this again replaces the rows instead of adding a
    // second set.
    rows.Clear();
    // The names are listed in table order, so a choice index equals CLRTHEME 0-8 here and the
    // selection colour position 0-5 on the next row.
    rows.Append(choice(42, &settings.colorThemeIndex, StringsById({26, 27, 28, 29, 74, 76, 77, 80, 81})));
    rows.Append(choice(50, &values.selectionColorIndex, StringsById({51, 52, 53, 54, 55, 76})));
    // The order 70, 72, 71 puts "Circuit" at 1 and "Rectangle" at 2, matching BORDER's stored
    // values.
    rows.Append(choice(73, &settings.theme.border, StringsById({70, 72, 71})));
    // Positions 0, 1 and 2 match ONELINE_TWO_LINES, ONELINE_ONE_LINE and ONELINE_VARIABLE, so the
    // row can bind to ONELINE directly.
    rows.Append(choice(68, &settings.oneLine,
                       {QStringLiteral("Two Line"), QStringLiteral("One Line"), QStringLiteral("Variable")}));
    // This row binds to the choice index, not to FONTHGT; FontHeightForIndex gives the height for
    // a chosen index.
    rows.Append(choice(61, &values.fontHeightIndex, FontHeightChoices(largeScreen)));
    rows.Append(onOff(46, &settings.emoticons, OPTION_ICON_EMOTICON));
    rows.Append(onOff(65, &settings.noDate, OPTION_ICON_DISPLAY));
    rows.Append(onOff(40, &settings.autoCaps, OPTION_ICON_TYPING));
    rows.Append(onOff(48, &settings.wordWrap, OPTION_ICON_TYPING));
    rows.Append(onOff(38, &settings.useSignature, OPTION_ICON_TYPING));
    rows.Append(MakeTextOptionRow(LoadResourceString(39), OPTION_TEXT_EDITED, &settings.signature, OPTION_ICON_TYPING));
    rows.Append(onOff(41, &settings.confirmDelete, OPTION_ICON_DELETE));
    rows.Append(onOff(64, &settings.sortNew, OPTION_ICON_SORT));
    rows.Append(onOff(47, &values.shortcut, OPTION_ICON_SHORTCUT));
    rows.Append(onOff(69, &values.sentNotice, OPTION_ICON_TYPING));
    rows.Append(MakeOptionRow(QStringLiteral("Desktop Notifications"), OPTION_ON_OFF, &settings.notify, nullptr,
                              OPTION_ICON_NOTICE));
}

}  // namespace zv
