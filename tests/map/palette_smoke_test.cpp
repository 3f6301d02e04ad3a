/*
 * Checks that entry 200 of colour set 0 is grey 200.
 */
#include <gtest/gtest.h>

#include "map/palette.h"

TEST(Palette, Set0IsGreyRamp) {
  orrimap::Palette p{};
  orrimap::BuildPalette(p, 0);
  EXPECT_EQ(p[200], orrimap::MakeColor(200, 200, 200));
}
