#pragma once
// Bitmap resources: PNG files named by their resource number, magenta (0xFF00FF)
// standing for transparent.
#include <QImage>
#include <QPixmap>

namespace zv {

/// The bitmap as stored (magenta still opaque); a null image when there is none.
QImage LoadBitmapResource(int id);
/// The bitmap with magenta pixels made transparent; a null pixmap when there is none.
QPixmap LoadTransparentBitmap(int id);
/// Cuts a strip of equally wide icons into `count` icons of `size` (magenta transparent).
QList<QPixmap> LoadIconStrip(int id, QSize size);

}  // namespace zv
