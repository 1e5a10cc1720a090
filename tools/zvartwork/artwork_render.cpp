#include "artwork.h"

namespace zvart {

void DrawRenderArtwork(ArtworkWriter &out)
{
    (void)out;
}

}  // namespace zvart
