#include "map/map_geometry.h"

#include <gtest/gtest.h>

namespace orrimap {
namespace {

MapCoordinates CoordsFor(int nhts) {
  MapCoordinates c;
  c.SetHeights(nhts);
  return c;
}

TEST(MapGeometryTest, PointsRunFromMinus127To128) {
  const MapCoordinates c = CoordsFor(15);
  EXPECT_EQ(CellX(c, 1), -127.0f);
  EXPECT_EQ(CellX(c, 128), 0.0f);
  EXPECT_EQ(CellX(c, 256), 128.0f);
}

TEST(MapGeometryTest, HeightsStackWithinOneUnitPerDataSet) {
  const MapCoordinates c = CoordsFor(15);
  EXPECT_EQ(c.YStep, 1.0f / 15.0f);
  EXPECT_EQ(CellY(c, 1), 0.0f);
  // Fourteen steps of the rounded step, rounded once more: 14/15 to within a unit in the last
  // place (the step is not 1/15 exactly).
  EXPECT_FLOAT_EQ(CellY(c, 15), 14.0f / 15.0f);
  EXPECT_EQ(CellY(c, 16), 1.0f);  // first height of data set 2
}

TEST(MapGeometryTest, GridOfADataSetStepsOneHeightAtATime) {
  struct Case {
    const char* name;
    int nhts;
    float ystep;
  };
  const Case cases[] = {
      {"start-up 15 heights", 15, 1.0f / 15.0f},
      {"one height", 1, 1.0f},
      {"30 heights", 30, 1.0f / 30.0f},
      {"18 heights", 18, 1.0f / 18.0f},
      {"nothing allocated", 0, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MapCoordinates grid = MapCoordinatesFor(c.nhts);
    EXPECT_EQ(grid.YStep, c.ystep);
    EXPECT_EQ(grid.XOrigin, -127.0f);
    EXPECT_EQ(grid.YOrigin, 0.0f);
  }
}

TEST(MapGeometryTest, ResetRestoresTheStartValues) {
  MapCoordinates c = CoordsFor(7);
  c.Reset();
  EXPECT_EQ(c.XOrigin, -127.0f);
  EXPECT_EQ(c.XStep, 1.0f);
  EXPECT_EQ(c.YOrigin, 0.0f);
  EXPECT_EQ(c.YStep, 1.0f);
}

// A double-click reports the Y the chart holds for the point (the single-precision Y widened
// to double); the record computed from it must be the clicked series' record.
TEST(MapGeometryTest, RecordFromYInvertsCellYForEveryLayout) {
  for (int nhts = 1; nhts <= 50; ++nhts) {
    const MapCoordinates c = CoordsFor(nhts);
    const int last = (900 / nhts) * nhts;
    for (int r = 1; r <= last; ++r) {
      const double y = static_cast<double>(CellY(c, r));
      ASSERT_EQ(RecordFromY(c, y), r) << "NHts " << nhts << " record " << r;
    }
  }
}

TEST(MapGeometryTest, RecordFromYRoundsToTheNearestRowAndStaysIn16Bits) {
  const MapCoordinates c = CoordsFor(4);  // rows 0.25 apart
  EXPECT_EQ(RecordFromY(c, 0.12), 1);
  EXPECT_EQ(RecordFromY(c, 0.13), 2);
  EXPECT_EQ(RecordFromY(c, -5.0), 0);
  EXPECT_EQ(RecordFromY(c, 1.0e9), 65535);
}

// Record 1 lies on the lowest line of the full view and record NRec on the highest: each gets
// half a row step of room beyond it, so its band shows whole.
TEST(MapGeometryTest, FullViewReachesHalfARowBeyondTheFirstAndLastRecord) {
  struct Case {
    const char* name;
    int nsets, nhts;
    AxisSpan want;
  };
  const Case cases[] = {
      {"5 x 4", 5, 4, {-0.125, 4.875}},
      {"one record", 1, 1, {-0.5, 0.5}},
      {"one data set of 2 heights", 1, 2, {-0.25, 0.75}},
      {"30 x 30", 30, 30, {-1.0 / 60, 29.0 + 29.0 / 30 + 1.0 / 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MapCoordinates grid = MapCoordinatesFor(c.nhts);
    const AxisSpan span = FullViewSpan(CellY(grid, 1), CellY(grid, c.nsets * c.nhts), grid.YStep);
    // Within the single precision the rows' lines are kept in.
    EXPECT_NEAR(span.lower, c.want.lower, 1e-5);
    EXPECT_NEAR(span.upper, c.want.upper, 1e-5);
    // One row step of the axis for every record.
    EXPECT_NEAR((span.upper - span.lower) / grid.YStep, c.nsets * c.nhts, 1e-4);
  }
  EXPECT_EQ(FullViewSpan(0.0, 10.0, 0.0), (AxisSpan{0.0, 10.0}));  // step not known
}

// Point 1 lies on the leftmost line of the full view and point 256 on the rightmost: each gets
// half a point of room beyond it, so its column shows whole.
TEST(MapGeometryTest, FullViewReachesHalfAPointBeyondPointsOneAnd256) {
  const MapCoordinates grid = MapCoordinatesFor(15);
  const AxisSpan span = FullViewSpan(CellX(grid, 1), CellX(grid, 256), grid.XStep);
  EXPECT_EQ(span, (AxisSpan{-127.5, 128.5}));
}

TEST(MapGeometryTest, FullViewSizesRoundToTheNearestPixel) {
  struct Case {
    const char* name;
    int width, height, nrec;
    CellSize want;
  };
  const Case cases[] = {
      {"380 x 420, 225 records", 380, 420, 225, {1, 2}},
      {"width 383: 1.496 rounds down", 383, 420, 225, {1, 2}},
      {"width 384: 1.5 rounds up", 384, 420, 225, {2, 2}},
      {"height 337: 1.498 rounds down", 380, 337, 225, {1, 1}},
      {"height 338: 1.502 rounds up", 380, 338, 225, {1, 2}},
      {"one record", 2560, 300, 1, {10, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CellSizeFullView(c.width, c.height, c.nrec), c.want);
  }
}

// The chart refuses a marker size below 1; a small plot area used to stop the sizing (and the
// load) with that error. Such sizes are now drawn as 1.
TEST(MapGeometryTest, SizeBelowOnePixelIsUsedAsOneInsteadOfFailing) {
  struct Case {
    const char* name;
    int width, height, nrec;
    CellSize want;
  };
  const Case cases[] = {
      {"900 records in a 400-pixel plot", 600, 400, 900, {2, 1}},
      {"900 records in a 449-pixel plot", 600, 449, 900, {2, 1}},
      {"plot 100 pixels wide", 100, 400, 100, {1, 4}},
      {"plot 127 pixels wide", 127, 400, 100, {1, 4}},
      {"empty plot area", 0, 0, 900, {1, 1}},
      {"no records", 600, 400, 0, {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CellSizeFullView(c.width, c.height, c.nrec), c.want);
  }
}

TEST(MapGeometryTest, DeviceCellsCoverTheDevicePixelsOfTheirWidgetPixels) {
  struct Case {
    const char* name;
    CellSize size;
    double ratio;
    CellSize want;
  };
  const Case cases[] = {
      {"ratio 1 keeps the sizes", {3, 1}, 1.0, {3, 1}},
      {"ratio 2: 7 widget pixels are 14 device pixels, a cell of 13", {3, 1}, 2.0, {6, 2}},
      {"ratio 2, one-pixel cells: 2 device pixels, a cell of 1", {0, 0}, 2.0, {0, 0}},
      {"ratio 1.5: 4.5 device pixels, a cell of 5", {1, 1}, 1.5, {2, 2}},
      {"ratio 1.25: 3.75 device pixels, a cell of 3", {1, 1}, 1.25, {1, 1}},
      {"ratio 3", {2, 4}, 3.0, {7, 13}},
      {"the largest cells stay within a million pixels", {1000000, 1000000}, 2.0, {1000000, 1000000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DeviceCellSize(c.size, c.ratio), c.want);
  }
}

TEST(MapGeometryTest, ZoomedSizesFollowTheAxisSpans) {
  struct Case {
    const char* name;
    int width, height;
    double xSpan, ySpan;
    CellSize want;
  };
  const Case cases[] = {
      {"spans 64 and 3", 380, 420, 64.0, 3.0, {6, 140}},
      {"the chart's smallest span", 380, 420, 0.001, 0.001, {380000, 420000}},
      {"spans wider than the plot", 380, 420, 1000.0, 1000.0, {1, 1}},
      {"degenerate spans", 380, 420, 0.0, -1.0, {1000000, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CellSizeZoomedView(c.width, c.height, c.xSpan, c.ySpan), c.want);
  }
}

}  // namespace
}  // namespace orrimap
