#include "render/messageitem.h"

#include "render/colorshade.h"
#include "render/itembackground.h"
#include "render/rendercontext.h"
#include "render/renderdevice.h"
#include "render/textlayout.h"

#include <QPainter>

namespace zv {

// An item at top y in a list of item width w (the client width less the scroll bar):
//
//  y-1 +--------------------------------------------------+  <- background shape from
//  y+3 | [icon] [4/17 1:07p]: first line of the text ...  |     (0, y-1) to (w, y+c+1)
//      | later lines from x = 6 to w - 4 ................ |
//  y+c +--------------------------------------------------+
//      3 pixels to the next item: the item height is c + 3
//
// LayOut is the one code path for both measuring and drawing; it answers the y
// reached after the last line.
static int LayOut(RenderDevice &device, const TextMessage &message, const MessageItemOwner &owner, int top,
                  int itemWidth, bool draw)
{
    const HeaderPlace header = LayoutHeader(device, top, message, owner.contactId, owner.name, draw);
    int y = header.y;
    const int right = itemWidth - 4;
    LayoutText(device, message.body, header.x, y, 6, right, right, -1, draw, -1, true);
    return y;
}

int MeasureMessageItem(RenderDevice &device, const TextMessage &message, const MessageItemOwner &owner,
                       int itemWidth)
{
    return LayOut(device, message, owner, 0, itemWidth, false) + 3;
}

int DrawMessageItem(QPainter &painter, const RenderContext &context, const TextMessage &message,
                    const MessageItemOwner &owner, int top, int itemWidth, bool selected)
{
    painter.save();
    painter.setFont(context.messageFont);
    RenderDevice device(context, painter);
    const int content = LayOut(device, message, owner, top, itemWidth, false) - top;
    device.SelectFont(context.messageFont);

    const ColorTheme &theme = context.Theme();
    const bool received = message.kind == MESSAGE_RECEIVED;
    ColorRef fill = theme.backColor;
    ColorRef edge = ShadeDarker(theme.backColor, 40);
    if (selected) {
        fill = theme.selectionColor;
        edge = ShadeDarker(theme.selectionColor, 30);
    } else if (received) {
        fill = theme.altBackColor;
        edge = ShadeDarker(theme.altBackColor, 63);
    }
    DrawItemBackground(painter, theme, edge, fill, {0, top - 1, itemWidth, top + content + 1}, selected);

    ColorRef textColor = received ? theme.altTextColor : theme.textColor;
    if (selected && IsLightColor(textColor))
        textColor = received ? 0x404040 : 0x202020;
    device.SetTextColor(textColor);  // the header draws in grey and gives this colour back
    LayOut(device, message, owner, top, itemWidth, true);
    painter.restore();
    return content + 3;
}

}  // namespace zv
