#pragma once
// Emoticon codes drawn as pictures, and the line drawer that renders one laid-out
// line with pictures and links.
#include "settings/colortheme.h"

#include <QFont>
#include <QString>
#include <QStringList>
#include <optional>

namespace zv {

class RenderDevice;

/// The colour links are drawn in: red 0x50, green 0x50, blue 0xE0.
constexpr ColorRef linkColor = 0xE05050;

/// The picture index (0-14) of an emoticon code, or nothing. Letter case is ignored
/// except in ":D" and ":-D", which need the capital D.
std::optional<int> EmoticonIndex(const QString &word);
/// The 15 codes offered by the emoticon picker, in its order.
QStringList EmoticonPickerCodes();
/// Side of an emoticon picture drawn in the device's current font: the screen's artwork
/// (16, or 32 on a large screen), but no taller than a line (text height + 2).
int EmoticonSide(const RenderDevice &device);
/// The x advance of a picture in a line: its side plus 2 (plus 4 on a large screen).
int EmoticonAdvance(const RenderDevice &device);
/// True when the line drawer draws `word` as a picture with emoticons on: a code (white
/// space at its ends aside) that is not a link.
bool IsDrawnAsPicture(const QString &word);
/// Draws picture `index` at (x, y), on a large screen centred on the line (y + (text
/// height - side) / 2), scaled smoothly when the line is lower than the artwork. Answers
/// EmoticonAdvance, also when the picture list is missing or the index unknown.
int DrawEmoticon(RenderDevice &device, int x, int y, int index);
/// The device's current font with underlining on.
QFont UnderlineFont(const RenderDevice &device);
/// Draws `line` at (x, y) word by word: links underlined in linkColor, codes as pictures
/// when `emoticons` is set, everything else as text. Uses the caller's text colour and
/// leaves the device's font and colour as it found them.
void DrawPictureLine(RenderDevice &device, int x, int y, const QString &line, bool emoticons);

}  // namespace zv
