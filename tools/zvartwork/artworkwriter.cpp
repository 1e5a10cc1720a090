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
