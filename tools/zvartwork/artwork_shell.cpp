// Shell bitmaps: the program icon (103, 32 x 32: a blue speech bubble with a white
// "Z"), the loading pictures (113, 125 x 125, and 114, 250 x 250: two overlapping
// bubbles over the program name), the loading indicator (123, two 66 x 14 frames side
// by side: half filled, then full) and the e-mail chooser icons (120, two 18 x 20
// frames: a text bubble for "Zorvane Text", an envelope for "Outlook Mail"; 124, the
// same drawing at twice the size, 36 x 40 frames, for large screens).
// Shapes are drawn smooth on a transparent canvas, then put on magenta with a hard
// edge so no pink fringe shows.
#include "artwork.h"

#include <QPainter>
#include <QPainterPath>

namespace zvart {
namespace {

const QColor kBlue(38, 104, 196);
const QColor kDarkBlue(20, 60, 130);
const QColor kGreen(60, 160, 80);

// A rounded speech bubble inside `r` with its tail at the lower left.
QPainterPath Bubble(const QRectF &r)
{
    const qreal tail = r.height() * 0.22;
    const QRectF body(r.left(), r.top(), r.width(), r.height() - tail);
    QPainterPath path;
    path.addRoundedRect(body, body.height() * 0.3, body.height() * 0.3);
    QPainterPath t;
    t.moveTo(body.left() + body.width() * 0.18, body.bottom() - 1);
    t.lineTo(body.left() + body.width() * 0.10, r.bottom());
    t.lineTo(body.left() + body.width() * 0.40, body.bottom() - 1);
    t.closeSubpath();
    return path.united(t);
}

void DrawZ(QPainter &p, const QRectF &r, const QColor &color)
{
    QPen pen(color, r.width() * 0.14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath z;
    z.moveTo(r.left(), r.top());
    z.lineTo(r.right(), r.top());
    z.lineTo(r.left(), r.bottom());
    z.lineTo(r.right(), r.bottom());
    p.drawPath(z);
}

}  // namespace

QImage ProgramIconImage(int size)
{
    QImage canvas = ArtworkWriter::Canvas(size, size);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 32.0;
    QLinearGradient fill(0, 0, 0, size);
    fill.setColorAt(0, kBlue.lighter(125));
    fill.setColorAt(1, kDarkBlue);
    p.setPen(QPen(kDarkBlue, 1.0 * s));
    p.setBrush(fill);
    p.drawPath(Bubble(QRectF(1.5 * s, 2 * s, 29 * s, 28 * s)));
    DrawZ(p, QRectF(10 * s, 7.5 * s, 12 * s, 11 * s), Qt::white);
    p.end();
    return canvas;
}

namespace {

QImage ProgramIcon(int size)
{
    return ArtworkWriter::OnMagenta(ProgramIconImage(size));
}

QImage LoadingPicture(int size)
{
    QImage canvas = ArtworkWriter::Canvas(size, size);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 125.0;
    // The reply bubble behind, the message bubble in front.
    p.setPen(QPen(kGreen.darker(140), 1.5 * s));
    p.setBrush(kGreen);
    QTransform mirror;
    mirror.translate(size, 0);
    mirror.scale(-1, 1);
    p.drawPath(mirror.map(Bubble(QRectF(8 * s, 30 * s, 70 * s, 50 * s))));
    QLinearGradient fill(0, 8 * s, 0, 70 * s);
    fill.setColorAt(0, kBlue.lighter(125));
    fill.setColorAt(1, kDarkBlue);
    p.setPen(QPen(kDarkBlue, 1.5 * s));
    p.setBrush(fill);
    p.drawPath(Bubble(QRectF(10 * s, 8 * s, 78 * s, 62 * s)));
    DrawZ(p, QRectF(36 * s, 20 * s, 26 * s, 24 * s), Qt::white);
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    font.setPixelSize(int(15 * s));
    font.setBold(true);
    p.setFont(font);
    p.setPen(kDarkBlue);
    p.drawText(QRectF(0, 92 * s, size, 26 * s), Qt::AlignCenter, QStringLiteral("Zorvane Text"));
    p.end();
    return ArtworkWriter::OnMagenta(canvas);
}

QImage Indicator()
{
    QImage canvas = ArtworkWriter::Canvas(132, 14);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    for (int frame = 0; frame < 2; ++frame) {
        const QRectF outline(frame * 66 + 1.5, 2.5, 63, 9);
        p.setPen(QPen(kDarkBlue, 1));
        p.setBrush(QColor(245, 245, 245));
        p.drawRoundedRect(outline, 4, 4);
        const qreal filled = frame == 0 ? outline.width() / 2 : outline.width();
        QLinearGradient bar(0, outline.top(), 0, outline.bottom());
        bar.setColorAt(0, kBlue.lighter(140));
        bar.setColorAt(1, kBlue);
        p.setPen(Qt::NoPen);
        p.setBrush(bar);
        p.drawRoundedRect(QRectF(outline.left() + 1, outline.top() + 1, filled - 2, outline.height() - 2), 3, 3);
    }
    p.end();
    return ArtworkWriter::OnMagenta(canvas);
}

// The drawing is in 1x coordinates; `scale` 2 draws it at twice the detail.
QImage ChooserIcons(int scale)
{
    QImage canvas = ArtworkWriter::Canvas(36 * scale, 20 * scale);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    // Frame 0: a text bubble.
    p.setPen(QPen(kDarkBlue, 1));
    p.setBrush(kBlue);
    p.drawPath(Bubble(QRectF(1.5, 2.5, 15, 15)));
    p.setPen(QPen(Qt::white, 1.2));
    p.drawLine(QPointF(5, 6.5), QPointF(13, 6.5));
    p.drawLine(QPointF(5, 9.5), QPointF(11, 9.5));
    // Frame 1: an envelope.
    const QRectF env(18 + 1.5, 4.5, 15, 11);
    p.setPen(QPen(QColor(120, 90, 30), 1));
    p.setBrush(QColor(250, 225, 150));
    p.drawRect(env);
    QPainterPath flap;
    flap.moveTo(env.topLeft());
    flap.lineTo(env.center().x(), env.top() + 6);
    flap.lineTo(env.topRight());
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
    p.end();
    return ArtworkWriter::OnMagenta(canvas);
}

}  // namespace

void DrawShellArtwork(ArtworkWriter &out)
{
    out.Save(103, ProgramIcon(32));
    out.Save(113, LoadingPicture(125));
    out.Save(114, LoadingPicture(250));
    out.Save(120, ChooserIcons(1));
    out.Save(124, ChooserIcons(2));
    out.Save(123, Indicator());
}

}  // namespace zvart
