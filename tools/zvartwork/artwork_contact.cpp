// Contact bitmaps: the default contact picture (105, 80 x 80: grey head, blue
// shoulders), the contact chooser's icons (161: 22, 312: 16, 127: 44 pixels for large
// screens; frame 0 empty,
// frame 1 a small person, the icon of every contact row) and the number-type icons in
// three sizes (107: 8, 108: 16, 109: 22 pixels), twelve frames each, frame index = number field type (0 home, 1 work,
// 2 mobile, 3 pager, 4 e-mail, 5 web, 6 home, 7 work, 8 e-mail, 9 none, 10 car,
// 11 spare). Icons are drawn in a 22-unit square and scaled, smooth on a transparent
// canvas, then put on magenta with a hard edge so no pink fringe shows.
#include "artwork.h"

#include <QPainter>
#include <QPainterPath>

namespace zvart {
namespace {

QImage DefaultPicture()
{
    QImage image(80, 80, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient back(0, 0, 0, 80);
    back.setColorAt(0, QColor(232, 236, 242));
    back.setColorAt(1, QColor(200, 208, 220));
    p.fillRect(image.rect(), back);
    QPainterPath shoulders;
    shoulders.moveTo(8, 80);
    shoulders.cubicTo(8, 58, 24, 52, 40, 52);
    shoulders.cubicTo(56, 52, 72, 58, 72, 80);
    shoulders.closeSubpath();
    QLinearGradient blue(0, 52, 0, 80);
    blue.setColorAt(0, QColor(70, 120, 200));
    blue.setColorAt(1, QColor(35, 75, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(blue);
    p.drawPath(shoulders);
    QRadialGradient grey(36, 26, 20);
    grey.setColorAt(0, QColor(175, 175, 175));
    grey.setColorAt(1, QColor(120, 120, 120));
    p.setBrush(grey);
    p.drawEllipse(QPointF(40, 31), 15, 17);
    return image;
}

void House(QPainter &p)
{
    p.setBrush(QColor(230, 120, 50));
    p.drawPolygon(QPolygonF({QPointF(2, 11), QPointF(11, 2.5), QPointF(20, 11)}));
    p.setBrush(QColor(245, 235, 210));
    p.drawRect(QRectF(5, 10.5, 12, 9));
    p.setBrush(QColor(120, 80, 40));
    p.drawRect(QRectF(9.5, 13.5, 4, 6));
}

void Briefcase(QPainter &p)
{
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(8, 3.5, 6, 4), 1.5, 1.5);
    p.setBrush(QColor(150, 95, 45));
    p.drawRoundedRect(QRectF(2, 7, 18, 12), 2, 2);
    p.drawLine(QPointF(2, 12), QPointF(20, 12));
}

void Mobile(QPainter &p)
{
    p.setBrush(QColor(60, 60, 70));
    p.drawRoundedRect(QRectF(6, 1.5, 10, 19), 2, 2);
    p.setBrush(QColor(140, 210, 250));
    p.drawRect(QRectF(8, 4, 6, 7));
    p.setBrush(QColor(220, 220, 220));
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            p.drawRect(QRectF(7.8 + col * 2.3, 13 + row * 3, 1.6, 1.6));
}

void Pager(QPainter &p)
{
    p.setBrush(QColor(70, 70, 80));
    p.drawRoundedRect(QRectF(2, 5, 18, 12), 2, 2);
    p.setBrush(QColor(170, 230, 140));
    p.drawRect(QRectF(4.5, 7.5, 13, 5));
    p.setBrush(QColor(200, 200, 200));
    p.drawEllipse(QPointF(11, 15), 1, 1);
}

void Envelope(QPainter &p)
{
    p.setBrush(QColor(255, 240, 170));
    p.drawRect(QRectF(2, 5, 18, 12.5));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(2, 5), QPointF(11, 12), QPointF(20, 5)}));
}

void Globe(QPainter &p)
{
    p.setBrush(QColor(80, 150, 230));
    p.drawEllipse(QPointF(11, 11), 9, 9);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(11, 11), 4, 9);
    p.drawLine(QPointF(2, 11), QPointF(20, 11));
    p.drawLine(QPointF(11, 2), QPointF(11, 20));
}

void Car(QPainter &p)
{
    p.setBrush(QColor(200, 40, 40));
    QPainterPath body;
    body.moveTo(1.5, 15);
    body.lineTo(1.5, 11);
    body.lineTo(5, 10);
    body.lineTo(7.5, 5.5);
    body.lineTo(15, 5.5);
    body.lineTo(17.5, 10);
    body.lineTo(20.5, 11);
    body.lineTo(20.5, 15);
    body.closeSubpath();
    p.drawPath(body);
    p.setBrush(QColor(170, 220, 250));
    p.drawRect(QRectF(8.5, 7, 5, 3));
    p.setBrush(QColor(40, 40, 40));
    p.drawEllipse(QPointF(6, 15.5), 2.5, 2.5);
    p.drawEllipse(QPointF(16, 15.5), 2.5, 2.5);
}

// The contact chooser's strip: frame 0 is left empty, frame 1 is a person (a head over
// blue shoulders), drawn in a 22-unit square and scaled.
QImage ContactIconStrip(int side)
{
    QImage canvas = ArtworkWriter::Canvas(side * 2, side);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(side, 0);
    p.scale(side / 22.0, side / 22.0);
    p.setPen(QPen(QColor(40, 40, 40), 1.0));
    QPainterPath shoulders;
    shoulders.moveTo(3, 21);
    shoulders.cubicTo(3, 15, 7, 13, 11, 13);
    shoulders.cubicTo(15, 13, 19, 15, 19, 21);
    shoulders.closeSubpath();
    p.setBrush(QColor(60, 110, 190));
    p.drawPath(shoulders);
    p.setBrush(QColor(235, 200, 165));
    p.drawEllipse(QPointF(11, 7.5), 4.5, 5);
    p.end();
    return ArtworkWriter::OnMagenta(canvas);
}

QImage NumberTypeStrip(int side)
{
    constexpr int kFrames = 12;
    QImage canvas = ArtworkWriter::Canvas(side * kFrames, side);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    using Draw = void (*)(QPainter &);
    const Draw frames[kFrames] = {House, Briefcase, Mobile, Pager, Envelope, Globe,
                                  House, Briefcase, Envelope, nullptr, Car, nullptr};
    for (int i = 0; i < kFrames; ++i) {
        if (!frames[i])
            continue;
        p.save();
        p.translate(i * side, 0);
        p.scale(side / 22.0, side / 22.0);
        p.setPen(QPen(QColor(40, 40, 40), side < 12 ? 2.2 : 1.2));
        frames[i](p);
        // The second home and work numbers carry a small "2" badge where it can be seen.
        if ((i == 6 || i == 7) && side >= 16) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 110, 30));
            p.drawEllipse(QPointF(17, 17), 4.5, 4.5);
            p.setPen(Qt::white);
            QFont font;
            font.setPixelSize(8);
            font.setBold(true);
            p.setFont(font);
            p.drawText(QRectF(12.5, 12.5, 9, 9), Qt::AlignCenter, QStringLiteral("2"));
        }
        p.restore();
    }
    p.end();
    return ArtworkWriter::OnMagenta(canvas);
}

}  // namespace

void DrawContactArtwork(ArtworkWriter &out)
{
    out.Save(105, DefaultPicture());
    out.Save(107, NumberTypeStrip(8));
    out.Save(108, NumberTypeStrip(16));
    out.Save(109, NumberTypeStrip(22));
    out.Save(161, ContactIconStrip(22));
    out.Save(312, ContactIconStrip(16));
    out.Save(127, ContactIconStrip(44));
}

}  // namespace zvart
