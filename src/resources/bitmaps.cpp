/*
 * Loads numbered PNG bitmaps from the Qt resource tree and makes their magenta pixels transparent,
 * either for a whole picture or for a strip cut into equal icons.
 */
#include "resources/bitmaps.h"

#include <QString>

namespace zv {

QImage LoadBitmapResource(int id)
{
    // Resource 113 loads ":/bitmaps/113.png"; a file that is not there gives a null image.
    return QImage(QStringLiteral(":/bitmaps/%1.png").arg(id));
}

static QImage MakeMagentaTransparent(QImage image)
{
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Only the RGB bytes are compared and alpha is ignored, so a matching pixel of any
            // alpha becomes fully transparent zero.
            if ((line[x] & 0x00FFFFFF) == 0x00FF00FF)
                line[x] = 0;
        }
    }
    return image;
}

QPixmap LoadTransparentBitmap(int id)
{
    const QImage image = LoadBitmapResource(id);
    if (image.isNull())
        return {};
    return QPixmap::fromImage(MakeMagentaTransparent(image));
}

QList<QPixmap> LoadIconStrip(int id, QSize size)
{
    QList<QPixmap> icons;
    const QImage image = LoadBitmapResource(id);
    if (image.isNull() || size.isEmpty())
        return icons;
    const QImage strip = MakeMagentaTransparent(image);
    // Width 50 with icons 16 wide gives icons at x 0, 16 and 32; the last 2 columns are dropped
    // because 48 + 16 passes 50.
    for (int x = 0; x + size.width() <= strip.width(); x += size.width()) {
        QImage icon = strip.copy(x, 0, size.width(), size.height());
        if (icon.size() != size)
            icon = icon.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        icons.append(QPixmap::fromImage(icon));
    }
    return icons;
}

}  // namespace zv
