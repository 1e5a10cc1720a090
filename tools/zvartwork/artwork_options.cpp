// The Options screen's bitmaps: the icon list in two sizes (116: 12, 117: 23 pixels;
// 29 frames, frame index = icon index: 0 empty tick box, 1 ticked box, 2 left arrow,
// 3 right arrow, 9 waste bin, 10 shortcut arrow, 11 pencil, 12 display, 13 bell,
// 17 sort arrows, 24 edit button "...", 28 smiling face; the other frames stay empty)
// and the header picture (118, 22 pixels: a cog). Icons are drawn in a 23-unit square
// and scaled, smooth on a transparent canvas, then put on magenta with a hard,
// unblended edge.
#include "artwork.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zvart {
namespace {

// Strip width is side times this: 348 pixels at 12, 667 at 23; every frame index in
// OptionIconStrip's table must stay below it.
constexpr int kOptionFrames = 29;
// The default outline pen of every frame, and also the fill of the edit button's dots and the
// face's eyes.
const QColor kInk(40, 40, 40);

// The ticked box swaps in a thick green round-capped pen, which stays set until OptionIconStrip
// restores the painter after the frame.
void TickBox(QPainter &p, bool ticked)
{
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(1.5, 1.5, 20, 20), 2, 2);
    if (!ticked)
        return;
    QPen tick(QColor(20, 140, 40), 4.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(tick);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(5.5, 11.5), QPointF(9.5, 16), QPointF(17.5, 6)}));
}

// The two triangles mirror each other about x 11.5, the middle of the 23-unit square: the left one
// points to x 5, the right one to x 18.
void Arrow(QPainter &p, bool left)
{
    p.setBrush(QColor(30, 90, 170));
    if (left)
        p.drawPolygon(QPolygonF({QPointF(17, 2.5), QPointF(5, 11.5), QPointF(17, 20.5)}));
    else
        p.drawPolygon(QPolygonF({QPointF(6, 2.5), QPointF(18, 11.5), QPointF(6, 20.5)}));
}

void WasteBin(QPainter &p)
{
    p.setBrush(QColor(150, 160, 175));
    p.drawRect(QRectF(3, 5, 17, 3));
    p.drawRect(QRectF(9, 2, 5, 3));
    p.setBrush(QColor(190, 200, 215));
    p.drawPolygon(QPolygonF({QPointF(5, 8), QPointF(18, 8), QPointF(16.5, 21), QPointF(6.5, 21)}));
    p.drawLine(QPointF(9.5, 11), QPointF(10, 18));
    p.drawLine(QPointF(13.5, 11), QPointF(13, 18));
}

void Shortcut(QPainter &p)
{
    p.setBrush(QColor(255, 240, 170));
    p.drawRect(QRectF(2, 6, 15, 11));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(2, 6), QPointF(9.5, 12), QPointF(17, 6)}));
    p.setBrush(QColor(30, 150, 60));
    // The green arrow is drawn last so it covers the envelope's lower right corner; its point
    // reaches x 22, one unit inside the square.
    p.drawPolygon(QPolygonF({QPointF(12, 14), QPointF(17, 14), QPointF(17, 11), QPointF(22, 16.5),
                             QPointF(17, 22), QPointF(17, 19), QPointF(12, 19)}));
}

void Pencil(QPainter &p)
{
    // Rotation is about the square's centre (11.5, 11.5), and save/restore keeps it from reaching
    // the shapes drawn after the pencil.
    p.save();
    p.translate(11.5, 11.5);
    p.rotate(45);
    p.setBrush(QColor(245, 190, 40));
    p.drawRect(QRectF(-3, -10, 6, 14));
    p.setBrush(QColor(240, 150, 150));
    p.drawRect(QRectF(-3, -12, 6, 2.5));
    p.setBrush(QColor(240, 215, 170));
    p.drawPolygon(QPolygonF({QPointF(-3, 4), QPointF(3, 4), QPointF(0, 10)}));
    p.restore();
}

void Display(QPainter &p)
{
    p.setBrush(QColor(60, 60, 70));
    p.drawRoundedRect(QRectF(1.5, 3, 20, 14), 1.5, 1.5);
    const QColor bars[] = {QColor(220, 60, 60), QColor(60, 170, 70), QColor(60, 110, 220)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 3; ++i) {
        p.setBrush(bars[i]);
        p.drawRect(QRectF(4 + i * 5.5, 5.5, 4.5, 9));
    }
    // The stand's pen is reset to kInk at 1.2, which replaces the small strip's 2.0 pen for these
    // two shapes.
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(QColor(120, 120, 130));
    p.drawRect(QRectF(8, 17, 7, 2.5));
    p.drawRect(QRectF(5, 19.5, 13, 2));
}

void Bell(QPainter &p)
{
    p.setBrush(QColor(250, 200, 40));
    QPainterPath bell;
    bell.moveTo(3, 18);
    // Two cubic halves meet at the top (11.5, 3.5) and mirror each other about x 11.5; the clapper
    // sits under the closed base at y 18.
    bell.cubicTo(6, 15, 5, 4, 11.5, 3.5);
    bell.cubicTo(18, 4, 17, 15, 20, 18);
    bell.closeSubpath();
    p.drawPath(bell);
    p.drawEllipse(QPointF(11.5, 19.5), 2.2, 2.2);
}

void SortArrows(QPainter &p)
{
    p.setBrush(QColor(30, 90, 170));
    p.drawPolygon(QPolygonF({QPointF(6, 2), QPointF(11, 8), QPointF(8, 8), QPointF(8, 21), QPointF(4, 21),
                             QPointF(4, 8), QPointF(1, 8)}));
    p.setBrush(QColor(200, 70, 40));
    p.drawPolygon(QPolygonF({QPointF(17, 21), QPointF(22, 15), QPointF(19, 15), QPointF(19, 2), QPointF(15, 2),
                             QPointF(15, 15), QPointF(12, 15)}));
}

void EditButton(QPainter &p)
{
    p.setBrush(QColor(225, 228, 235));
    p.drawRoundedRect(QRectF(1.5, 4.5, 20, 14), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(6.5 + i * 5, 13), 1.8, 1.8);
}

void Smile(QPainter &p)
{
    p.setBrush(QColor(255, 215, 40));
    p.drawEllipse(QPointF(11.5, 11.5), 10, 10);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(8, 9), 1.5, 2);
    p.drawEllipse(QPointF(15, 9), 1.5, 2);
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree: a start of 200 and a span of 140 degrees sweep
    // through 270, the bottom, giving the smile.
    p.drawArc(QRectF(6, 7, 11, 10), 200 * 16, 140 * 16);
}

// The canvas on magenta with a hard edge and no blending: the icons sit on light and
// dark rows alike, where an edge blended onto white would show as a pale fringe.
QImage HardEdgeOnMagenta(const QImage &canvas)
{
    QImage out = ArtworkWriter::Blank(canvas.width(), canvas.height());
    // Converted to non-premultiplied ARGB32 so the colour channels read back at full strength
    // rather than scaled by alpha.
    const QImage src = canvas.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            const QRgb p = src.pixel(x, y);
            // A cut at half alpha: 128 or more keeps the pixel's colour unblended, 127 or less
            // stays magenta.
            if (qAlpha(p) >= 128)
                out.setPixel(x, y, qRgb(qRed(p), qGreen(p), qBlue(p)));
        }
    }
    return out;
}

QImage OptionIconStrip(int side)
{
    QImage canvas = ArtworkWriter::Canvas(side * kOptionFrames, side);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    // Lambdas without captures convert to plain function pointers, so the tick box and arrow
    // variants share the type of the one-argument functions.
    const std::pair<int, void (*)(QPainter &)> frames[] = {
        {0, [](QPainter &q) { TickBox(q, false); }},
        {1, [](QPainter &q) { TickBox(q, true); }},
        {2, [](QPainter &q) { Arrow(q, true); }},
        {3, [](QPainter &q) { Arrow(q, false); }},
        {9, WasteBin},
        {10, Shortcut},
        {11, Pencil},
        {12, Display},
        {13, Bell},
        {17, SortArrows},
        {24, EditButton},
        {28, Smile},
    };
    for (const auto &[index, draw] : frames) {
        p.save();
        p.translate(index * side, 0);
        // The offset is applied in pixels before the scale, then 23 units map onto side; at 12
        // pixels the scale is about 0.52, so the 2.0-unit pen comes out near 1.04 pixels.
        p.scale(side / 23.0, side / 23.0);
        // Thin lines vanish at 12 pixels: the small strip draws them twice as thick.
        p.setPen(QPen(kInk, side < 16 ? 2.0 : 1.2));
        draw(p);
        p.restore();
    }
    p.end();
    return HardEdgeOnMagenta(canvas);
}

QImage Cog(int side)
{
    QImage canvas = ArtworkWriter::Canvas(side, side);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(side / 22.0, side / 22.0);
    QPainterPath cog;
    constexpr int kTeeth = 8;
    // 32 points at 11.25-degree steps; points 0 and 1 of each group of four sit at radius 10.2,
    // points 2 and 3 at 7.6, giving eight teeth.
    for (int i = 0; i < kTeeth * 4; ++i) {
        const double angle = (i / double(kTeeth * 4)) * 2 * M_PI;
        const double radius = (i % 4 == 0 || i % 4 == 1) ? 10.2 : 7.6;
        const QPointF point(11 + radius * std::cos(angle), 11 + radius * std::sin(angle));
        if (i == 0)
            cog.moveTo(point);
        else
            cog.lineTo(point);
    }
    cog.closeSubpath();
    cog.addEllipse(QPointF(11, 11), 3.2, 3.2);
    // With the odd-even rule the centre circle inside the outline is left unfilled, so the cog has
    // a hole.
    cog.setFillRule(Qt::OddEvenFill);
    QLinearGradient steel(0, 0, 0, 22);
    steel.setColorAt(0, QColor(150, 170, 200));
    steel.setColorAt(1, QColor(70, 90, 130));
    p.setPen(QPen(QColor(30, 40, 60), 1.0));
    p.setBrush(steel);
    p.drawPath(cog);
    p.end();
    return ArtworkWriter::OnMagenta(canvas);
}

}  // namespace

void DrawOptionsArtwork(ArtworkWriter &out)
{
    out.Save(116, OptionIconStrip(12));
    out.Save(117, OptionIconStrip(23));
    out.Save(118, Cog(22));
}

}  // namespace zvart
