// Item-drawing bitmaps: the message status icons (111 small, 112 large) and the
// emoticon strips (115, sixteen 16 x 16 faces in the order of the emoticon table; 119,
// the same at 32 x 32 for large screens).
// Everything is drawn smooth on a transparent canvas and then put on magenta with a
// hard edge, so that no pink fringe shows once magenta is made transparent.
#include "artwork.h"

#include <QPainter>
#include <QPainterPath>

namespace zvart {
namespace {

// A speech bubble in a square of side s at (ox, 0), with an arrow or an envelope.
void DrawStatusFrame(QPainter &p, double ox, double s, int kind)
{
    // The status drawing is in 20-unit coordinates: u is 1 for the 20-pixel strip and 1.5 for the
    // 30-pixel one.
    const double u = s / 20.0;
    p.save();
    p.translate(ox, 0);
    p.scale(u, u);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(1, 1.5, 18, 13), 3.5, 3.5);
    QPainterPath tail;
    tail.moveTo(5, 13);
    tail.lineTo(4, 18.5);
    tail.lineTo(10, 13);
    tail.closeSubpath();
    // Uniting the tail with the body gives one outline, so the stroke does not cross where they
    // join.
    bubble = bubble.united(tail);
    p.setPen(QPen(QColor(90, 90, 90), 1.0));
    p.setBrush(QColor(250, 250, 250));
    p.drawPath(bubble);
    // kind is also the frame position in StatusStrip: 0 is a green right arrow (out), 1 a blue
    // left arrow (in), 2 an envelope.
    if (kind == 2) {
        p.setPen(QPen(QColor(120, 90, 30), 1.0));
        p.setBrush(QColor(255, 226, 140));
        p.drawRect(QRectF(4.5, 4.5, 11, 7.5));
        p.drawPolyline(QPolygonF({QPointF(4.5, 4.5), QPointF(10, 9), QPointF(15.5, 4.5)}));
    } else {
        const QColor colour = kind == 0 ? QColor(30, 160, 40) : QColor(30, 90, 210);
        QPainterPath arrow;
        if (kind == 0) {  // out: pointing right
            arrow.moveTo(4, 6.5); arrow.lineTo(10, 6.5); arrow.lineTo(10, 3.5); arrow.lineTo(16, 8);
            arrow.lineTo(10, 12.5); arrow.lineTo(10, 9.5); arrow.lineTo(4, 9.5);
        } else {          // in: pointing left
            arrow.moveTo(16, 6.5); arrow.lineTo(10, 6.5); arrow.lineTo(10, 3.5); arrow.lineTo(4, 8);
            arrow.lineTo(10, 12.5); arrow.lineTo(10, 9.5); arrow.lineTo(16, 9.5);
        }
        arrow.closeSubpath();
        // The arrow's outline is its own colour darkened, with a thinner pen than the bubble's.
        p.setPen(QPen(colour.darker(140), 0.8));
        p.setBrush(colour);
        p.drawPath(arrow);
    }
    // Restoring drops this frame's offset and scale, so the next frame's translate starts from the
    // strip's origin.
    p.restore();
}

QImage StatusStrip(int side)
{
    QImage canvas = ArtworkWriter::Canvas(side * 3, side);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    for (int kind = 0; kind < 3; ++kind)
        DrawStatusFrame(p, kind * side, side, kind);
    p.end();
    // Pixels with alpha under 110 stay magenta; the rest are blended by OnMagenta.
    return ArtworkWriter::OnMagenta(canvas, 110);
}

// A 14-unit circle with a brown outline inside the 16-unit frame; the face cases draw it first so
// later shapes lie on top.
void Face(QPainter &p, const QColor &skin)
{
    p.setPen(QPen(QColor(110, 80, 0), 1.0));
    p.setBrush(skin);
    p.drawEllipse(QRectF(1, 1, 14, 14));
}

// The left eye is always drawn; wink swaps the right one for a short line and switches the pen on
// for it.
void Eyes(QPainter &p, bool wink = false)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 30, 0));
    p.drawEllipse(QRectF(4.6, 4.8, 2, 2.6));
    if (wink) {
        p.setPen(QPen(QColor(40, 30, 0), 1.1));
        p.drawLine(QPointF(9, 6.3), QPointF(11.6, 6.3));
    } else {
        p.drawEllipse(QRectF(9.4, 4.8, 2, 2.6));
    }
}

// The transparent default fill leaves open paths such as Smile as strokes only; round caps soften
// their ends.
void Mouth(QPainter &p, const QPainterPath &path, const QColor &fill = Qt::transparent)
{
    p.setPen(QPen(QColor(60, 30, 0), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(fill);
    p.drawPath(path);
}

QPainterPath Smile()
{
    QPainterPath m;
    m.moveTo(4.5, 9.5);
    // The control point lies below the ends (y 13.2 against 9.5) and y grows downward, so the
    // curve sags into a smile; Frown puts it above.
    m.quadTo(8, 13.2, 11.5, 9.5);
    return m;
}

QPainterPath Frown()
{
    QPainterPath m;
    m.moveTo(4.8, 12);
    m.quadTo(8, 8.8, 11.2, 12);
    return m;
}

void DrawThumb(QPainter &p, bool up)
{
    p.save();
    // Thumb down is thumb up flipped: y becomes 16 - y, so the thumb's top at 1.2 ends at 14.8.
    if (!up) {
        p.translate(0, 16);
        p.scale(1, -1);
    }
    p.setPen(QPen(QColor(110, 70, 20), 1.0));
    p.setBrush(QColor(250, 200, 120));
    QPainterPath hand;
    hand.addRoundedRect(QRectF(5, 7, 9, 7.5), 1.5, 1.5);
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(6.5, 1.2, 3.5, 7.5), 1.6, 1.6);
    p.drawPath(hand.united(thumb));
    p.setBrush(QColor(60, 110, 200));
    p.drawRect(QRectF(1.5, 7.5, 3, 7));
    p.restore();
}

// The cases follow the strip order; any index from 15 up falls to the default, which in the strip
// is only 15.
void DrawEmoticonFrame(QPainter &p, int index)
{
    const QColor yellow(255, 214, 40);
    switch (index) {
    case 0: Face(p, yellow); Eyes(p); Mouth(p, Smile()); break;
    case 1: {
        Face(p, yellow); Eyes(p);
        QPainterPath m;
        m.moveTo(4, 9); m.lineTo(12, 9); m.quadTo(8, 15, 4, 9);
        Mouth(p, m, Qt::white);
        break;
    }
    case 2: {
        Face(p, yellow); Eyes(p);
        QPainterPath m;
        m.addEllipse(QRectF(6.2, 9, 3.6, 4));
        Mouth(p, m, QColor(120, 40, 20));
        break;
    }
    case 3: {
        Face(p, yellow); Eyes(p);
        // The tongue is filled before the mouth line so that the line lies across it.
        p.setPen(Qt::NoPen); p.setBrush(QColor(230, 60, 90));
        p.drawEllipse(QRectF(7.5, 10.2, 3.5, 4));
        QPainterPath m;
        m.moveTo(4.5, 10.5); m.lineTo(11.5, 10.5);
        Mouth(p, m);
        break;
    }
    case 4: {
        Face(p, yellow); Eyes(p);
        QPainterPath m;
        m.moveTo(4, 11); m.quadTo(5.7, 9.2, 7.3, 11); m.quadTo(9, 12.8, 10.5, 11); m.quadTo(11.5, 10, 12, 10.5);
        Mouth(p, m);
        break;
    }
    case 5: Face(p, yellow); Eyes(p); Mouth(p, Frown()); break;
    case 6: {
        Face(p, yellow); Eyes(p); Mouth(p, Frown());
        p.setPen(Qt::NoPen); p.setBrush(QColor(60, 150, 255));
        QPainterPath tear;
        tear.moveTo(5.6, 7.5); tear.quadTo(3.4, 11, 5.6, 11.3); tear.quadTo(7.8, 11, 5.6, 7.5);
        p.drawPath(tear);
        break;
    }
    case 7: {
        Face(p, yellow); Eyes(p);
        QPainterPath m;
        m.moveTo(5, 10.8); m.lineTo(11, 10.8);
        Mouth(p, m);
        break;
    }
    case 8: {
        Face(p, QColor(235, 60, 40));
        // The brows use this pen, set after Face and before Eyes switches to NoPen.
        p.setPen(QPen(QColor(60, 0, 0), 1.1));
        p.drawLine(QPointF(4, 4), QPointF(7, 5.5));
        p.drawLine(QPointF(12, 4), QPointF(9, 5.5));
        Eyes(p); Mouth(p, Frown());
        break;
    }
    case 9: {
        Face(p, QColor(140, 200, 60)); Eyes(p);
        QPainterPath m;
        m.moveTo(4.5, 11.5); m.quadTo(6, 10, 8, 11.5); m.quadTo(10, 13, 11.5, 11.5);
        Mouth(p, m);
        break;
    }
    case 10: {
        Face(p, yellow); Eyes(p); Mouth(p, Smile());
        p.setPen(Qt::NoPen); p.setBrush(QColor(255, 110, 110));
        p.drawEllipse(QRectF(2.5, 8, 3, 2)); p.drawEllipse(QRectF(10.5, 8, 3, 2));
        break;
    }
    case 11: {
        p.setPen(QPen(QColor(20, 60, 140), 1.0));
        p.setBrush(QColor(255, 240, 120));
        p.drawRoundedRect(QRectF(0.5, 3.5, 15, 9), 2, 2);
        QFont font(QStringLiteral("DejaVu Sans Condensed"));
        // Pixel size 8 is in the 16-unit space and scales with the painter, so it is 16 pixels in
        // the 32-pixel strip.
        font.setPixelSize(8);
        font.setBold(true);
        p.setFont(font);
        p.setPen(QColor(200, 30, 30));
        p.drawText(QRectF(0.5, 3.5, 15, 9), Qt::AlignCenter, QStringLiteral("lol"));
        break;
    }
    case 12: DrawThumb(p, true); break;
    case 13: DrawThumb(p, false); break;
    case 14: Face(p, yellow); Eyes(p, true); Mouth(p, Smile()); break;
    default: {
        Face(p, yellow); Eyes(p);
        QPainterPath m;
        m.moveTo(5.5, 10.5); m.lineTo(10.5, 10.5);
        Mouth(p, m);
        break;
    }
    }
}

// The sixteen faces side x side each; the drawing is in 16-unit coordinates, so 32
// gives the large screens' faces at twice the detail rather than an enlarged copy.
QImage EmoticonStrip(int side)
{
    // The width is 16 times side: 256 pixels for the small strip, 512 for the large.
    QImage canvas = ArtworkWriter::Canvas(16 * side, side);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    // Text antialiasing is for the lettering in frame 11.
    p.setRenderHint(QPainter::TextAntialiasing);
    for (int i = 0; i < 16; ++i) {
        p.save();
        p.translate(i * side, 0);
        // Scaling after the translate keeps the offset in pixels and maps 16 units onto side: a
        // scale of 1 at 16, 2 at 32.
        p.scale(side / 16.0, side / 16.0);
        DrawEmoticonFrame(p, i);
        p.restore();
    }
    p.end();
    return ArtworkWriter::OnMagenta(canvas, 110);
}

}  // namespace

void DrawRenderArtwork(ArtworkWriter &out)
{
    // Each strip comes in two sizes from one drawing: status icons at 20 and 30 pixels, faces at
    // 16 and 32.
    out.Save(111, StatusStrip(20));
    out.Save(112, StatusStrip(30));
    out.Save(115, EmoticonStrip(16));
    out.Save(119, EmoticonStrip(32));
}

}  // namespace zvart
