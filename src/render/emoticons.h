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
/// Draws picture `index` at (x, y), 4 pixels lower on a large screen. Answers the advance,
/// 18 (20 on a large screen), also when the picture list is missing or the index unknown.
int DrawEmoticon(RenderDevice &device, int x, int y, int index);
/// The device's current font with underlining on.
QFont UnderlineFont(const RenderDevice &device);
/// Draws `line` at (x, y) word by word: links underlined in linkColor, codes as pictures
/// when `emoticons` is set, everything else as text. Uses the caller's text colour and
/// leaves the device's font and colour as it found them.
void DrawPictureLine(RenderDevice &device, int x, int y, const QString &line, bool emoticons);

}  // namespace zv
