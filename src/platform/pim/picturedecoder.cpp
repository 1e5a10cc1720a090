/*
 * Decodes a picture stream into an opaque image of size by size. It asks the reader to scale while
 * decoding and scales again only when the reader's result is the wrong size.
 */
#include "platform/pim/picturedecoder.h"

#include "platform/pim/pimvolume.h"

#include <QImageReader>

namespace zv {

Result DecodeSquarePicture(QIODevice &stream, int size, QImage &image, FaultPlan *faults)
{
    image = QImage();
    if (const Result fault = CheckFault(faults, "Pim.DecodePicture"); Failed(fault))
        return fault;
    if (size < 1)
        return E_INVALIDARG;
    QImageReader reader(&stream);
    reader.setAutoTransform(true);
    // Only the header is read here, so an empty stream or an unknown format fails before any
    // pixels are decoded.
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.isEmpty())
        return E_FAIL;
    reader.setScaledSize(QSize(size, size));
    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull())
        return E_FAIL;
    if (decoded.size() != QSize(size, size))
        decoded = decoded.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // An opaque bitmap like the one drawn on the device screen.
    image = decoded.convertToFormat(QImage::Format_RGB32);
    return S_OK;
}

}  // namespace zv
