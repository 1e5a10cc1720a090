#pragma once
// The imaging stand-in: turns an encoded picture (JPEG, PNG, anything Qt reads)
// straight into a square of the asked size. The decoder scales while it decodes, so
// a large photo is never held at full size.
#include "platform/core/faultplan.h"
#include "platform/core/result.h"

#include <QIODevice>
#include <QImage>

namespace zv {

/// Decodes `stream` from its current position into a `size` x `size` image,
/// squeezing it (aspect ratio not kept, nothing cropped). E_INVALIDARG for a size
/// below 1, E_FAIL for an empty stream, an unknown format or a picture of width or
/// height 0; fault "Pim.DecodePicture". `image` is null on failure.
Result DecodeSquarePicture(QIODevice &stream, int size, QImage &image, FaultPlan *faults = nullptr);

}  // namespace zv
