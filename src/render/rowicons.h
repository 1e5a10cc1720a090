#pragma once
// Icons and contact pictures inside rows and item headers.
#include <cstdint>

namespace zv {

class RenderDevice;
struct RenderContext;

/// Status icon of a message kind at (x, y): 0 sent (green arrow), 1 received (blue
/// arrow), any other kind the envelope; 30 x 30 on a large screen, else 20 x 20.
/// Answers the advance, 36 on a large screen, else 22, even when the bitmap is missing.
int DrawStatusIcon(RenderDevice &device, int x, int y, int32_t kind);
/// As DrawStatusIcon, but never taller than `maxSide`: a frame taller than that is
/// scaled down smoothly into a maxSide square. Answers the side drawn (0 for a
/// non-positive maxSide, which draws nothing).
int DrawStatusIconWithin(RenderDevice &device, int x, int y, int32_t kind, int maxSide);
/// Number type icon `index` at (x, y); an index outside the icon list draws nothing.
/// Answers the icon width (8, 16 or 22 by screen class) plus 4.
int DrawNumberTypeIcon(RenderDevice &device, int x, int y, int index);
/// What DrawNumberTypeIcon answers for `index`, without drawing.
int NumberTypeIconAdvance(const RenderContext &context, int index);
/// 1 when the contact has a picture, else 0 (an unknown contact or no picture source
/// counts as none). With `draw` set the picture is stretched into the square (x, y,
/// size, size) and framed in 0xC0C0C0.
int DrawContactPicture(RenderDevice &device, int x, int y, int32_t contactId, int size, bool draw);
/// The contact's picture, or the default picture (bitmap 105, unframed) when it has none.
void DrawContactPictureOrDefault(RenderDevice &device, int x, int y, int32_t contactId, int size);

}  // namespace zv
