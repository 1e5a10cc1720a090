#pragma once
// One row of the Options screen's list: its caption, its kind, the setting it is bound
// to and its own copy of the value. The row is changed by the keys and taps of the
// list; the bound setting changes only when the Options screen applies the row
// (StoreOptionRow), so closing the screen without applying leaves every setting alone.
//
// Value semantics by kind:
//   kind                 load                        differs when              store
//   0 on/off             checked = setting           setting != checked        setting = checked
//   1 choice             choice = setting - base     setting != base + choice  setting = base + choice
//   2 colour             color = setting             setting != color          setting = color
//   3 icon               icon = setting              setting != icon           setting = icon
//   4 colour and icon    color, icon = both          either differs            both
//   5 spacer             nothing                     never                     nothing
//   6, 7 text            valueText = setting text    texts differ              setting text = valueText
#include "settings/colortheme.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace zv {

enum OptionKind : int {
    OPTION_EMPTY = -1,       // an empty record
    OPTION_ON_OFF = 0,       // a tick box
    OPTION_CHOICE = 1,       // a choice with left and right arrows
    OPTION_COLOR = 2,        // a colour swatch
    OPTION_ICON = 3,         // an icon
    OPTION_COLOR_ICON = 4,   // a colour swatch and an icon, two bound settings
    OPTION_SPACER = 5,       // an empty row the keys step over
    OPTION_TEXT_SHOWN = 6,   // a text that is only shown
    OPTION_TEXT_EDITED = 7,  // a text with an edit button
};

struct OptionRow {
    QString label;                // the row's caption
    QString valueText;            // the value of a text row
    int kind = OPTION_EMPTY;      // one of OptionKind
    int icon = -1;                // the row's icon in the list's icon list; -1 none
    int choice = -1;              // current choice of a choice row; -1 none
    ColorRef color = 0;           // value of a colour row
    int checked = 0;              // 0 or 1 for an on/off row
    int reserved = 2;             // 2 in every record, not otherwise used
    uint32_t *bound = nullptr;    // the DWORD setting of kinds 0-4; null: bound to nothing
    uint32_t *bound2 = nullptr;   // the second setting of kind 4 (its icon)
    QString *boundText = nullptr; // the text setting of kinds 6 and 7
    QStringList choices;          // the choice texts, in order
    int readOnly = 0;             // not 0: the value cannot be changed
    int choiceBase = 0;           // added to the choice index to form the stored value
};

/// A row of `kind` bound to the DWORD `bound` (and `bound2` for kind 4) with its icon
/// and choices, its value loaded at once. A null binding loads nothing.
OptionRow MakeOptionRow(const QString &label, int kind, uint32_t *bound, uint32_t *bound2, int icon,
                        const QStringList &choices = {});
/// A text row (kind 6 or 7) bound to `boundText`, its value loaded at once.
OptionRow MakeTextOptionRow(const QString &label, int kind, QString *boundText, int icon);
/// Copies the bound setting(s) into the row's value; nothing for a spacer, an empty
/// record or a row bound to nothing. A stored choice below choiceBase gives choice -1.
void LoadOptionRow(OptionRow &row);
/// Whether the row's value differs from its bound setting; false for spacers, empty
/// records and rows bound to nothing.
bool OptionRowDiffers(const OptionRow &row);
/// Writes the row's value into its bound setting(s); nothing where OptionRowDiffers
/// could never answer true.
void StoreOptionRow(const OptionRow &row);
/// The text of the row's current choice; empty when the choice is outside the choices.
QString CurrentChoiceText(const OptionRow &row);

}  // namespace zv
