#pragma once
// Message text wrapped into lines behind a header. Every operation runs the same way
// for measuring and for drawing; the draw flag only decides whether pixels are set,
// so a measured height always matches what is drawn.
#include "model/textmessage.h"

#include <QString>
#include <cstdint>

namespace zv {

class RenderDevice;

struct HeaderPlace {
    int x = 0;  // where the message text starts on the first line
    int y = 0;  // top of the first line
};

struct LineSplit {
    QString line;  // the piece that fits (may be empty when nothing fits)
    QString rest;  // what is left for the following lines
};

/// Lays out (and with `draw`, draws) the item header "[m/d h:mma] name:" starting at
/// item top `top`: the contact picture or status icon, then the grey header text, bold
/// for an unread message. The device's font is messageFont afterwards when the message is
/// unread; its text colour is unchanged.
HeaderPlace LayoutHeader(RenderDevice &device, int top, const TextMessage &message, int32_t contactId,
                         const QString &name, bool draw);
/// Wraps `text` from (x1, y) for the first line and xn for later lines, with right limits
/// r1 and rn, advancing `y` by the line height (text height + 2) per line. Stops at
/// `yMax` (-1 none) or after `maxLines` cut lines (-1 none). Nothing is laid out when a
/// right limit is 0 or less, or when the text is empty or only white space. A line break
/// (CR, LF or CR LF) always ends a line; the white space after it, further breaks
/// included, is skipped. With `pictures` (and EMOTICONS on) an emoticon code is measured
/// as its picture's advance, as it is drawn. Lines wholly outside the painter's device
/// are not drawn.
void LayoutText(RenderDevice &device, const QString &text, int x1, int &y, int xn, int r1, int rn,
                int yMax, bool draw, int maxLines, bool pictures);
/// Cuts one line off the front of `text` for the span x..right: at the first line break
/// (CR, LF or CR LF) when the part before it fits, else at the last space before it that
/// fits, else inside a word; an empty line and the whole text as rest when not one
/// character fits.
LineSplit SplitLine(RenderDevice &device, const QString &text, int x, int right);
/// Draws one line at (x, y): as plain text, or with `pictures` through the picture and
/// link drawer (emoticons only when EMOTICONS is on; links always).
void DrawTextLine(RenderDevice &device, int x, int y, const QString &line, bool pictures);

}  // namespace zv
