#include "artwork.h"

namespace zvart {

void DrawContactArtwork(ArtworkWriter &out)
{
    (void)out;
}

}  // namespace zvart
