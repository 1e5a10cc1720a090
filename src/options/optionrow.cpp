/*
 * Moves values between an option row's own fields and the settings it is bound to. LoadOptionRow
 * copies the settings in, OptionRowDiffers compares, and StoreOptionRow writes back. All three
 * switch on kind in the same way, so a kind read by one is also compared and written by the
 * others. The two Make functions fill the fields and load at once. They leave choiceBase at 0, so
 * a choice row that needs another base must set it and call LoadOptionRow again before its choice
 * is right.
 */
#include "options/optionrow.h"

namespace zv {

OptionRow MakeOptionRow(const QString &label, int kind, uint32_t *bound, uint32_t *bound2, int icon,
                        const QStringList &choices)
{
    OptionRow row;
    row.label = label;
    row.kind = kind;
    row.bound = bound;
    row.bound2 = bound2;
    row.icon = icon;
    row.choices = choices;
    LoadOptionRow(row);
    return row;
}

OptionRow MakeTextOptionRow(const QString &label, int kind, QString *boundText, int icon)
{
    OptionRow row;
    row.label = label;
    row.kind = kind;
    row.boundText = boundText;
    row.icon = icon;
    LoadOptionRow(row);
    return row;
}

void LoadOptionRow(OptionRow &row)
{
    switch (row.kind) {
    case OPTION_ON_OFF:
        if (row.bound)
            row.checked = int(*row.bound);
        break;
    case OPTION_CHOICE:
        // Subtracting in 64 bits keeps a setting below the base negative: setting 1 with base 2
        // gives choice -1, which CurrentChoiceText then shows as empty.
        if (row.bound)
            row.choice = int(int64_t(*row.bound) - row.choiceBase);  // 0xFFFFFFFF reads as -1
        break;
    case OPTION_COLOR:
        if (row.bound)
            row.color = *row.bound;
        break;
    case OPTION_ICON:
        if (row.bound)
            row.icon = int(*row.bound);
        break;
    case OPTION_COLOR_ICON:
        if (row.bound)
            row.color = *row.bound;
        if (row.bound2)
            row.icon = int(*row.bound2);
        break;
    case OPTION_TEXT_SHOWN:
    case OPTION_TEXT_EDITED:
        if (row.boundText)
            row.valueText = *row.boundText;
        break;
    default:
        break;
    }
}

bool OptionRowDiffers(const OptionRow &row)
{
    switch (row.kind) {
    case OPTION_ON_OFF:
        return row.bound && *row.bound != uint32_t(row.checked);
    case OPTION_CHOICE:
        // The stored form is base plus choice cast to 32 bits, so choice -1 with base 0 compares
        // as 0xFFFFFFFF, and a row loaded from that value and left alone does not count as
        // changed.
        return row.bound && *row.bound != uint32_t(row.choiceBase + row.choice);
    case OPTION_COLOR:
        return row.bound && *row.bound != row.color;
    case OPTION_ICON:
        return row.bound && *row.bound != uint32_t(row.icon);
    case OPTION_COLOR_ICON:
        return (row.bound && *row.bound != row.color) || (row.bound2 && *row.bound2 != uint32_t(row.icon));
    case OPTION_TEXT_SHOWN:
    case OPTION_TEXT_EDITED:
        return row.boundText && *row.boundText != row.valueText;
    default:
        return false;
    }
}

void StoreOptionRow(const OptionRow &row)
{
    switch (row.kind) {
    case OPTION_ON_OFF:
        if (row.bound)
            *row.bound = uint32_t(row.checked);
        break;
    case OPTION_CHOICE:
        if (row.bound)
            *row.bound = uint32_t(row.choiceBase + row.choice);
        break;
    case OPTION_COLOR:
        if (row.bound)
            *row.bound = row.color;
        break;
    case OPTION_ICON:
        if (row.bound)
            *row.bound = uint32_t(row.icon);
        break;
    case OPTION_COLOR_ICON:
        if (row.bound)
            *row.bound = row.color;
        if (row.bound2)
            *row.bound2 = uint32_t(row.icon);
        break;
    case OPTION_TEXT_SHOWN:
    case OPTION_TEXT_EDITED:
        if (row.boundText)
            *row.boundText = row.valueText;
        break;
    default:
        break;
    }
}

// Any choice index outside 0..size-1, including -1 after a load below the base, gives the empty
// string instead of reading out of range.
QString CurrentChoiceText(const OptionRow &row)
{
    return row.choice >= 0 && row.choice < row.choices.size() ? row.choices.at(row.choice) : QString();
}

}  // namespace zv
