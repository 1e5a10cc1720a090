/*
 * Draws the small pictures of rows and headers through a RenderDevice. Each function answers the
 * space its picture takes even on a measuring device, so layout and drawing agree. The pixmaps
 * come from the RenderContext: the status frames, the number type icons, contact pictures from its
 * callback, and the default picture. A missing status frame or number type icon draws nothing but
 * still reports its space.
 */
#include "render/rowicons.h"

#include "render/itembackground.h"
#include "render/renderdevice.h"

#include <QPainter>

#include <algorithm>

namespace zv {

// The status frame of a message kind at the metrics' status icon size (bitmap 112's
// frames are 30 pixels, 111's 20); null when it is missing.
static QPixmap StatusFrame(const RenderContext &context, int32_t kind)
{
    // A statusIconSize of 30 takes the 30-pixel strip; any other size takes the 20-pixel one.
    const QList<QPixmap> &frames = context.metrics.statusIconSize == 30 ? context.largeStatusIcons : context.statusIcons;
    // Kinds other than 0 and 1, negatives included, fold into frame 2; a strip with fewer frames
    // yields a null pixmap.
    const int frame = kind == 0 ? 0 : kind == 1 ? 1 : 2;
    return frame < frames.size() ? frames.at(frame) : QPixmap();
}

int DrawStatusIcon(RenderDevice &device, int x, int y, int32_t kind)
{
    const QPixmap frame = StatusFrame(device.Context(), kind);
    if (device.Painter() && !frame.isNull())
        device.Painter()->drawPixmap(x, y, frame);
    return device.Context().metrics.statusIconAdvance;
}

int DrawStatusIconWithin(RenderDevice &device, int x, int y, int32_t kind, int maxSide)
{
    if (maxSide <= 0)
        return 0;
    const QPixmap frame = StatusFrame(device.Context(), kind);
    // Without a frame, the side falls back to headerPictureSize so layout still reserves room. For
    // example, a 30-pixel frame with maxSide 24 gives a side of 24 and is scaled.
    const int nativeSide = frame.isNull() ? device.Context().metrics.headerPictureSize : frame.height();
    const int side = std::min(nativeSide, maxSide);
    if (!device.Painter() || frame.isNull())
        return side;
    QPainter &painter = *device.Painter();
    // A frame at its native height is drawn unscaled; save and restore keep the smooth-scaling
    // hint out of the caller's painter.
    if (side == frame.height()) {
        painter.drawPixmap(x, y, frame);
        return side;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawPixmap(QRect(x, y, side, side), frame);
    painter.restore();
    return side;
}

int DrawNumberTypeIcon(RenderDevice &device, int x, int y, int index)
{
    const RenderContext &context = device.Context();
    if (index >= 0 && index < context.iconList.size() && device.Painter())
        device.Painter()->drawPixmap(x, y, context.iconList.at(index));
    return NumberTypeIconAdvance(context, index);
}

int NumberTypeIconAdvance(const RenderContext &context, int index)
{
    const bool known = index >= 0 && index < context.iconList.size();
    // An unknown index still advances by the screen's icon size plus the 4-pixel gap; for example,
    // index -1 with numberTypeIconSize 16 answers 20.
    return (known ? context.iconList.at(index).width() : context.metrics.numberTypeIconSize) + 4;
}

static QPixmap PictureOf(const RenderContext &context, int32_t contactId)
{
    if (!context.contactPicture)
        return {};
    // A context without a picture callback counts every contact as having no picture.
    return context.contactPicture(contactId);
}

int DrawContactPicture(RenderDevice &device, int x, int y, int32_t contactId, int size, bool draw)
{
    const QPixmap picture = PictureOf(device.Context(), contactId);
    if (picture.isNull())
        return 0;
    // When measuring, it answers 1 without drawing, so callers can lay out by whether a picture
    // exists.
    if (!draw || !device.Painter())
        return 1;
    QPainter &painter = *device.Painter();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawPixmap(QRect(x, y, size, size), picture);
    painter.restore();
    // The outline is drawn after the restore, on inclusive corners: its right and bottom edges are
    // the square's last pixel column and row.
    DrawRectOutline(painter, {x, y, x + size - 1, y + size - 1}, 0xC0C0C0, false);
    return 1;
}

void DrawContactPictureOrDefault(RenderDevice &device, int x, int y, int32_t contactId, int size)
{
    // Returns when the contact's own picture was drawn or when there is no painter; otherwise the
    // default picture is stretched into the same square, without an outline.
    if (DrawContactPicture(device, x, y, contactId, size, true) || !device.Painter())
        return;
    const QPixmap &fallback = device.Context().defaultPicture;
    if (fallback.isNull())
        return;
    QPainter &painter = *device.Painter();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawPixmap(QRect(x, y, size, size), fallback);
    painter.restore();
}

}  // namespace zv
