#pragma once
// A rectangle given by its edges, as the drawing rules state them: left and top are
// inside, right and bottom are the first column and row outside (a filled
// PixelRect{0, 0, 10, 4} covers 10 x 4 pixels).
#include <QRect>

namespace zv {

struct PixelRect {
    int left = 0;    // first column inside
    int top = 0;     // first row inside
    int right = 0;   // first column outside
    int bottom = 0;  // first row outside

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    /// The same area as a QRect (empty when right <= left or bottom <= top).
    QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
    static PixelRect FromQRect(const QRect &r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
};

}  // namespace zv
