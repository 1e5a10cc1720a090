// Associated-items bitmaps: the header picture (121, 27 x 14: two links of a chain
// between a phone handset's dots, the sign for "what this message points to") and the
// list icons (122, 16 x 16 frames; frames 0-9 are left empty, 10 a phone handset, 11 an
// envelope with an "@", 12 a globe), and both again at twice the size for large screens
// (125, 54 x 28; 126, 32 x 32 frames) from the same drawing. Drawn smooth on a transparent canvas, then put on
// magenta with a hard edge so no pink fringe shows.
#include "artwork.h"

#include <QPainter>
#include <QPainterPath>

namespace zvart {
namespace {

constexpr int kIconSide = 16;
constexpr int kIconFrames = 13;

void Handset(QPainter &p)
{
    // A classic receiver: two rounded cups joined by a curved grip, tilted.
    p.save();
    p.translate(8, 8);
    p.rotate(-40);
    QPainterPath grip;
    grip.moveTo(-6.5, -1.5);
    grip.cubicTo(-3, -4.2, 3, -4.2, 6.5, -1.5);
    grip.lineTo(6.5, 1.2);
    grip.cubicTo(3, -1.2, -3, -1.2, -6.5, 1.2);
    grip.closeSubpath();
    p.setBrush(QColor(40, 150, 60));
    p.drawPath(grip);
    p.drawRoundedRect(QRectF(-7.5, -0.5, 4, 4.5), 1.2, 1.2);
    p.drawRoundedRect(QRectF(3.5, -0.5, 4, 4.5), 1.2, 1.2);
    p.restore();
}

void MailEnvelope(QPainter &p)
{
    p.setBrush(QColor(255, 238, 160));
    p.drawRect(QRectF(1.5, 3.5, 13, 9.5));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(1.5, 3.5), QPointF(8, 8.5), QPointF(14.5, 3.5)}));
    // An "@" on a white badge in the lower right corner.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(11, 10.5), 5, 5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(30, 60, 170), 1.2));
    p.drawEllipse(QPointF(11, 10.5), 1.6, 1.6);
    QPainterPath at;
    at.moveTo(12.6, 9);
    at.lineTo(12.6, 11.5);
    at.quadTo(12.8, 12.8, 14, 12.2);
    at.arcTo(QRectF(7, 6.5, 8, 8), -20, 290);
    p.drawPath(at);
}

void WebGlobe(QPainter &p)
{
    p.setBrush(QColor(70, 140, 225));
    p.drawEllipse(QPointF(8, 8), 6.5, 6.5);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 2.8, 6.5);
    p.drawLine(QPointF(1.5, 8), QPointF(14.5, 8));
    p.drawLine(QPointF(2.8, 4.5), QPointF(13.2, 4.5));
    p.drawLine(QPointF(2.8, 11.5), QPointF(13.2, 11.5));
}

// The drawing is in 16-unit coordinates; `scale` 2 gives the large screens' icons at
// twice the detail rather than an enlarged copy.
QImage ItemIconStrip(int scale)
{
    QImage canvas = ArtworkWriter::Canvas(kIconSide * kIconFrames * scale, kIconSide * scale);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    using Draw = void (*)(QPainter &);
    const struct {
        int frame;  // the icon index the dialog lists a kind with
        Draw draw;
    } icons[] = {{10, Handset}, {11, MailEnvelope}, {12, WebGlobe}};
    for (const auto &icon : icons) {
        p.save();
        p.translate(icon.frame * kIconSide, 0);
        p.setPen(QPen(QColor(40, 40, 40), 1.0));
        icon.draw(p);
        p.restore();
    }
    p.end();
    return ArtworkWriter::OnMagenta(canvas);
}

// Two interlocked chain links, slanted, in the link colour.
QImage HeaderPicture(int scale)
{
    QImage canvas = ArtworkWriter::Canvas(27 * scale, 14 * scale);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x50, 0x50, 0xE0), 2.4));
    p.drawRoundedRect(QRectF(2, 3, 13, 8), 4, 4);
    p.setPen(QPen(QColor(0x30, 0x30, 0x90), 2.4));
    p.drawRoundedRect(QRectF(12, 3, 13, 8), 4, 4);
    // The first link passes over the second on the top edge.
    p.setPen(QPen(QColor(0x50, 0x50, 0xE0), 2.4));
    p.drawLine(QPointF(11, 3), QPointF(14, 3));
    p.end();
    return ArtworkWriter::OnMagenta(canvas);
}

}  // namespace

void DrawLinkArtwork(ArtworkWriter &out)
{
    out.Save(121, HeaderPicture(1));
    out.Save(122, ItemIconStrip(1));
    out.Save(125, HeaderPicture(2));
    out.Save(126, ItemIconStrip(2));
}

}  // namespace zvart
