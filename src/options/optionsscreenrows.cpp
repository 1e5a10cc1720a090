#include "options/optionsscreenrows.h"

#include "resources/stringtable.h"
#include "settings/colorthemes.h"
#include "settings/settingsstore.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace zv {
namespace {

constexpr uint32_t kSmallHeights[] = {16, 18, 20};
constexpr uint32_t kLargeHeights[] = {22, 24, 26, 28};

// The heights the row offers: the screen's own, and the height in use when it is
// another one the settings allow (chosen on another screen, or set from outside), in
// its sorted place, so that the row shows what is drawn and leaving it alone keeps it.
std::vector<uint32_t> OfferedHeights(bool largeScreen, uint32_t current)
{
    std::vector<uint32_t> heights;
    if (largeScreen)
        heights.assign(std::begin(kLargeHeights), std::end(kLargeHeights));
    else
        heights.assign(std::begin(kSmallHeights), std::end(kSmallHeights));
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

QStringList FontHeightChoices(bool largeScreen, uint32_t current)
{
    QStringList texts;
    for (uint32_t h : OfferedHeights(largeScreen, current))
        texts.append(QString::number(h));
    return texts;
}

}  // namespace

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
    const std::vector<uint32_t> heights = OfferedHeights(largeScreen, fontHeight);
    const auto found = std::find(heights.begin(), heights.end(), fontHeight);
    return found == heights.end() ? 2 : uint32_t(found - heights.begin());
}

uint32_t FontHeightForIndex(uint32_t index, bool largeScreen, uint32_t current)
{
    const std::vector<uint32_t> heights = OfferedHeights(largeScreen, current);
    return index < heights.size() ? heights[index] : current;
}

void BuildOptionRows(OptionRowTable &rows, Settings &settings, OptionValues &values, bool largeScreen)
{
    values.selectionColorIndex = SelectionColorIndexFor(settings.theme.selectionColor, values.selectionColorIndex);
    values.fontHeightIndex = FontHeightIndexFor(settings.fontHeight, largeScreen);
    values.shortcut = settings.shortcutPointsHere ? 1 : 0;
    values.sentNotice = settings.sentNoticeOn ? 1 : 0;

    auto onOff = [](int labelId, uint32_t *bound, int icon) {
        return MakeOptionRow(LoadResourceString(labelId), OPTION_ON_OFF, bound, nullptr, icon);
    };
    auto choice = [](int labelId, uint32_t *bound, const QStringList &choices) {
        return MakeOptionRow(LoadResourceString(labelId), OPTION_CHOICE, bound, nullptr, OPTION_ICON_DISPLAY,
                             choices);
    };
    rows.Clear();
    rows.Append(choice(42, &settings.colorThemeIndex, StringsById({26, 27, 28, 29, 74, 76, 77, 80, 81})));
    rows.Append(choice(50, &values.selectionColorIndex, StringsById({51, 52, 53, 54, 55, 76})));
    rows.Append(choice(73, &settings.theme.border, StringsById({70, 72, 71})));
    rows.Append(choice(68, &settings.oneLine,
                       {QStringLiteral("Two Line"), QStringLiteral("One Line"), QStringLiteral("Variable")}));
    rows.Append(choice(61, &values.fontHeightIndex, FontHeightChoices(largeScreen, settings.fontHeight)));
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
