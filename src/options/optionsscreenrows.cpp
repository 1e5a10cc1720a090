/*
 * Builds the Options screen's sixteen rows and converts between stored settings and the indexes
 * the choice rows edit. BuildOptionRows first derives the four OptionValues from the settings,
 * then appends rows holding pointers into Settings or into those values. The helpers map a
 * selection colour or font height to an index and back; both directions rebuild the offered-height
 * list from the current height, so an index means the same height on the way in and out.
 */
#include "options/optionsscreenrows.h"

#include "resources/stringtable.h"
#include "settings/colorthemes.h"
#include "settings/settingsstore.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace zv {
namespace {

// The heights the row offers: the screen's own, and the height in use when it is
// another one the settings allow (chosen on another screen, or set from outside), in
// its sorted place, so that the row shows what is drawn and leaving it alone keeps it.
std::vector<uint32_t> OfferedHeights(const LayoutMetrics &metrics, uint32_t current)
{
    const std::span<const uint32_t> own = metrics.OfferedFontHeights();
    std::vector<uint32_t> heights(own.begin(), own.end());
    // A height already among the screen's own is not added twice, and one outside
    // kMinFontHeight..kMaxFontHeight is never offered. Example: own {18, 22, 26} with current 20
    // gives {18, 20, 22, 26}, since upper_bound places 20 after every smaller height.
    if (current >= kMinFontHeight && current <= kMaxFontHeight &&
        std::find(heights.begin(), heights.end(), current) == heights.end())
        heights.insert(std::upper_bound(heights.begin(), heights.end(), current), current);
    return heights;
}

QStringList StringsById(std::initializer_list<int> ids)
{
    QStringList texts;
    for (int id : ids)
        texts.append(LoadResourceString(id));
    return texts;
}

QStringList FontHeightChoices(const LayoutMetrics &metrics, uint32_t current)
{
    QStringList texts;
    for (uint32_t h : OfferedHeights(metrics, current))
        texts.append(QString::number(h));
    return texts;
}

}  // namespace

uint32_t SelectionColorIndexFor(ColorRef color, uint32_t previous)
{
    // The first index whose colour matches wins.
    for (int i = 0; i < kSelectionColorCount; ++i) {
        if (SelectionColorAt(i) == color)
            return uint32_t(i);
    }
    return previous;
}

uint32_t FontHeightIndexFor(uint32_t fontHeight, const LayoutMetrics &metrics)
{
    const std::vector<uint32_t> heights = OfferedHeights(metrics, fontHeight);
    const auto found = std::find(heights.begin(), heights.end(), fontHeight);
    // Not found only when the height is outside the allowed range, because OfferedHeights adds any
    // in-range height; index 2 is then used, the same as OptionValues' default.
    return found == heights.end() ? 2 : uint32_t(found - heights.begin());
}

uint32_t FontHeightForIndex(uint32_t index, const LayoutMetrics &metrics, uint32_t current)
{
    const std::vector<uint32_t> heights = OfferedHeights(metrics, current);
    // The caller must pass the current height the rows were built with, or an index can name
    // another entry: with {18, 20, 22, 26}, index 1 gives 20 only while current is 20.
    return index < heights.size() ? heights[index] : current;
}

void BuildOptionRows(OptionRowTable &rows, Settings &settings, OptionValues &values, const LayoutMetrics &metrics)
{
    // Passing the index it already holds keeps an unknown colour on the row's last choice instead
    // of resetting it to 0.
    values.selectionColorIndex = SelectionColorIndexFor(settings.theme.selectionColor, values.selectionColorIndex);
    values.fontHeightIndex = FontHeightIndexFor(settings.fontHeight, metrics);
    values.shortcut = settings.shortcutPointsHere ? 1 : 0;
    values.sentNotice = settings.sentNoticeOn ? 1 : 0;

    auto onOff = [](int labelId, uint32_t *bound, int icon) {
        return MakeOptionRow(LoadResourceString(labelId), OPTION_ON_OFF, bound, nullptr, icon);
    };
    auto choice = [](int labelId, uint32_t *bound, const QStringList &choices) {
        return MakeOptionRow(LoadResourceString(labelId), OPTION_CHOICE, bound, nullptr, OPTION_ICON_DISPLAY,
                             choices);
    };
    // Cleared first so each row lands at the index its OptionsRow value names; the append order
    // below must stay in step with that enum.
    rows.Clear();
    rows.Append(choice(IDS_COLOR_THEME, &settings.colorThemeIndex,
                       StringsById({IDS_THEME_BLUE, IDS_THEME_GREEN, IDS_THEME_GRAY, IDS_THEME_PINK, IDS_THEME_TAN,
                                    IDS_PURPLE, IDS_THEME_BLACK, IDS_THEME_DARK_BLUE, IDS_THEME_DARK_GREEN})));
    rows.Append(choice(IDS_SELECT_COLOR, &values.selectionColorIndex,
                       StringsById({IDS_COLOR_RED, IDS_COLOR_BLUE, IDS_COLOR_GREEN, IDS_COLOR_TAN, IDS_COLOR_GRAY,
                                    IDS_PURPLE})));
    rows.Append(choice(IDS_BORDERS, &settings.theme.border,
                       StringsById({IDS_NO_BORDER, IDS_BORDER_CIRCUIT, IDS_BORDER_RECTANGLE})));
    rows.Append(choice(IDS_LIST_FORMAT, &settings.oneLine,
                       {QStringLiteral("Two Line"), QStringLiteral("One Line"), QStringLiteral("Variable")}));
    // Built from the same current height as fontHeightIndex above, so the shown choice and the
    // bound index agree.
    rows.Append(choice(IDS_FONT_HEIGHT, &values.fontHeightIndex, FontHeightChoices(metrics, settings.fontHeight)));
    rows.Append(onOff(IDS_EMOTICONS, &settings.emoticons, OPTION_ICON_EMOTICON));
    rows.Append(onOff(IDS_NO_DATE, &settings.noDate, OPTION_ICON_DISPLAY));
    rows.Append(onOff(IDS_AUTO_CAPITALIZE, &settings.autoCaps, OPTION_ICON_TYPING));
    rows.Append(onOff(IDS_WORD_WRAP, &settings.wordWrap, OPTION_ICON_TYPING));
    rows.Append(onOff(IDS_USE_SIGNATURE, &settings.useSignature, OPTION_ICON_TYPING));
    // The signature row edits the QString itself rather than an index.
    rows.Append(MakeTextOptionRow(LoadResourceString(IDS_SIGNATURE), OPTION_TEXT_EDITED, &settings.signature,
                                  OPTION_ICON_TYPING));
    rows.Append(onOff(IDS_CONFIRM_DELETE, &settings.confirmDelete, OPTION_ICON_DELETE));
    rows.Append(onOff(IDS_SORT_NEWEST, &settings.sortNew, OPTION_ICON_SORT));
    rows.Append(onOff(IDS_SYSTEM_SHORTCUT, &values.shortcut, OPTION_ICON_SHORTCUT));
    rows.Append(onOff(IDS_NOTIFY_SENT, &values.sentNotice, OPTION_ICON_TYPING));
    rows.Append(MakeOptionRow(QStringLiteral("Desktop Notifications"), OPTION_ON_OFF, &settings.notify, nullptr,
                              OPTION_ICON_NOTICE));
}

}  // namespace zv
