#include "resources/bitmaps.h"

#include <gtest/gtest.h>

namespace {

// An unknown bitmap is a null image, not a crash.
TEST(Bitmaps, MissingBitmapIsNull)
{
    EXPECT_TRUE(zv::LoadBitmapResource(99999).isNull());
    EXPECT_TRUE(zv::LoadTransparentBitmap(99999).isNull());
}

}  // namespace
