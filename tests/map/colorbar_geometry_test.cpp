#include "map/colorbar_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orrimap {
namespace {

TEST(ColorBarGeometryTest, BarLiesFrom94To98PercentOfTheWidth) {
  struct Case {
    const char* name;
    int width, left, right;
  };
  const Case cases[] = {
      {"441 pixels", 441, 414, 432},
      {"600 pixels", 600, 564, 588},
      {"1000 pixels", 1000, 940, 980},
      {"no width", 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ColorBarEdges e = ColorBarHorizontal(c.width);
    EXPECT_EQ(e.left, c.left);
    EXPECT_EQ(e.right, c.right);
  }
}

// The edges are defined as Trunc(0.94 W) and Trunc(0.98 W) in extended precision; the integer
// form must agree for every width a screen or a page can have.
TEST(ColorBarGeometryTest, IntegerEdgesAgreeWithExtendedPrecisionProducts) {
  for (int w = 0; w <= 20000; ++w) {
    const ColorBarEdges e = ColorBarHorizontal(w);
    ASSERT_EQ(e.left, static_cast<int>(std::trunc(0.94L * w))) << "width " << w;
    ASSERT_EQ(e.right, static_cast<int>(std::trunc(0.98L * w))) << "width " << w;
  }
}

TEST(ColorBarGeometryTest, LowestBandsOfA400PixelStrip) {
  const int lower[] = {450, 448, 446, 445, 443, 442};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(ColorBarBand(50, 450, i).lower, lower[i]) << "band " << i;
  EXPECT_EQ(ColorBarBand(50, 450, 255).upper, 50);
}

TEST(ColorBarGeometryTest, BandHeightsForWholeMultiplesOf256) {
  struct Case {
    const char* name;
    int height;
    int even, odd;  // heights of the even and of the odd bands
  };
  const Case cases[] = {
      {"H = 512", 512, 2, 2},
      {"H = 256", 256, 1, 1},
      {"H = 128: odd bands empty", 128, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 256; ++i) {
      const BandEdges e = ColorBarBand(20, 20 + c.height, i);
      EXPECT_EQ(e.lower - e.upper, i % 2 == 0 ? c.even : c.odd) << "band " << i;
    }
  }
}

// Band 0 starts at B, each band starts where the one below ends, band 255 ends at T, and every
// band is floor(H / 256) or one pixel more; in integers the edges are B - ceil(i H / 256).
TEST(ColorBarGeometryTest, BandsTileTheStripWithoutGapsOrOverlaps) {
  for (int top : {0, 7, 50}) {
    for (int height = 0; height <= 2100; ++height) {
      const int bottom = top + height;
      int previousUpper = bottom;
      for (int i = 0; i < 256; ++i) {
        const BandEdges e = ColorBarBand(top, bottom, i);
        ASSERT_EQ(e.lower, previousUpper) << "T " << top << " H " << height << " band " << i;
        ASSERT_EQ(e.upper, bottom - (((i + 1) * height + 255) / 256))
            << "T " << top << " H " << height << " band " << i;
        const int h = e.lower - e.upper;
        ASSERT_TRUE(h == height / 256 || h == height / 256 + 1) << "H " << height << " band " << i;
        previousUpper = e.upper;
      }
      ASSERT_EQ(previousUpper, top) << "T " << top << " H " << height;
    }
  }
}

// Each line of the bar drawn as a grid shows the band whose edges hold it, lines above and below
// the strip none, whatever part of it is asked for.
TEST(ColorBarGeometryTest, EachLineShowsTheBandWhoseEdgesHoldIt) {
  struct Case {
    const char* name;
    int top, bottom, first, lines;
  };
  const Case cases[] = {
      {"the strip and a line either side", 50, 450, 49, 402},
      {"a strip lower than 256 lines", 7, 135, 5, 132},
      {"part of a strip", 20, 1020, 300, 200},
      {"no strip", 30, 30, 28, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<int> shown = ColorBarBandOfLines(c.top, c.bottom, c.first, c.lines);
    ASSERT_EQ(static_cast<int>(shown.size()), c.lines);
    for (int y = 0; y < c.lines; ++y) {
      int want = -1;
      for (int i = 0; i < 256; ++i) {
        const BandEdges e = ColorBarBand(c.top, c.bottom, i);
        if (c.first + y >= e.upper && c.first + y < e.lower) want = i;
      }
      ASSERT_EQ(shown[static_cast<std::size_t>(y)], want) << "line " << c.first + y;
    }
  }
}

}  // namespace
}  // namespace orrimap
