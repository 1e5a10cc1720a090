#include "artwork.h"

namespace zvart {

void DrawShellArtwork(ArtworkWriter &out)
{
    (void)out;
}

}  // namespace zvart
