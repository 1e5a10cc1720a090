/*
 * Canvas gives a transparent premultiplied surface to paint on, and OnMagenta flattens it onto
 * Blank's opaque magenta. OnMagenta keeps only pixels whose alpha is at or above minAlpha,
 * blending each of those toward white by its alpha. Save writes an image as ID.png in m_folder and
 * counts each successful write. Callers paint on a Canvas, pass it through OnMagenta (or their own
 * cut) and hand the result to Save.
 */
#include "artwork.h"

#include <QDir>
#include <cstdio>

namespace zvart {

QImage ArtworkWriter::Blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0xFF, 0x00, 0xFF));
    return image;
}

QImage ArtworkWriter::Canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage ArtworkWriter::OnMagenta(const QImage &canvas, int minAlpha)
{
    QImage out = Blank(canvas.width(), canvas.height());
    const QImage src = canvas.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < src.height(); ++y) {
        for (int x = 0; x < src.width(); ++x) {
            const QRgb p = src.pixel(x, y);
            if (qAlpha(p) >= minAlpha) {
                const int a = qAlpha(p);
                // The straight colour is mixed with white by alpha: a channel of 0 at alpha 200
                // gives 55.
                const auto mix = [a](int c) { return (c * a + 255 * (255 - a)) / 255; };
                out.setPixel(x, y, qRgb(mix(qRed(p)), mix(qGreen(p)), mix(qBlue(p))));
            }
        }
    }
    return out;
}

bool ArtworkWriter::Save(int id, const QImage &image)
{
    const QString path = QDir(m_folder).filePath(QStringLiteral("%1.png").arg(id));
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "zvartwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    ++m_count;
    return true;
}

}  // namespace zvart
