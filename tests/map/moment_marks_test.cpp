// The marks of the spectral moments on the map: which records have one, the bar around the
// periodic ends, and the pixels written over a grid of cells.
#include "map/moment_marks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "map/palette.h"

namespace orrimap {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

RecordMoments Signal(double shift, double width, std::uint8_t flags = 0) {
  RecordMoments m;
  m.dopplerShift = shift;
  m.spectralWidth = width;
  m.flags = flags;
  return m;
}

TEST(MomentMarks, OnlyARecordWithASignalOfMomentsHasAMark) {
  struct Case {
    const char* name;
    RecordMoments moments;
    double pointStep;
    std::optional<MomentMark> mark;
  };
  const Case cases[] = {
      {"a signal", Signal(20.25, 4.0), 1.0, MomentMark{20.25, 4.0}},
      {"a signal that wraps, the record negative", Signal(-127.0, 2.0, kWrapsAround | kNegativeValue), 1.0,
       MomentMark{-127.0, 2.0}},
      {"shift and width in m/s, back to points", Signal(-5.0, 1.5, 0), 0.25, MomentMark{-20.0, 6.0}},
      {"no signal", Signal(kNaN, kNaN, kNoSignal), 1.0, std::nullopt},
      {"too narrow", Signal(kNaN, kNaN, kTooNarrow), 1.0, std::nullopt},
      {"too narrow, numbers given anyway", Signal(3.0, 0.5, kTooNarrow), 1.0, std::nullopt},
      {"noise not positive alone still marks", Signal(3.0, 1.0, kNoiseNotPositive), 1.0,
       MomentMark{3.0, 1.0}},
      {"an infinite shift", Signal(std::numeric_limits<double>::infinity(), 1.0), 1.0, std::nullopt},
      {"an undefined width", Signal(3.0, kNaN), 1.0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MarkOfRecord(c.moments, c.pointStep), c.mark);
  }
}

TEST(MomentMarks, TheBarGoesOnFromTheOtherEndOfThePeriodicAxis) {
  struct Case {
    const char* name;
    MomentMark mark;
    std::vector<AxisSpan> pieces;
  };
  const Case cases[] = {
      {"inside", {20.0, 4.0}, {{16.0, 24.0}}},
      {"touching the right end", {124.5, 4.0}, {{120.5, 128.5}}},
      {"over the right end", {127.0, 3.0}, {{124.0, 128.5}, {-127.5, -126.0}}},
      {"over the left end", {-126.5, 2.0}, {{-127.5, -124.5}, {127.5, 128.5}}},
      {"wider than the axis", {0.0, 128.0}, {{-127.5, 128.5}}},
      {"no width", {-3.0, 0.0}, {{-3.0, -3.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BarPieces bar = BarPiecesOf(c.mark);
    ASSERT_EQ(bar.count, static_cast<int>(c.pieces.size()));
    for (int i = 0; i < bar.count; ++i) EXPECT_EQ(bar.piece[static_cast<std::size_t>(i)], c.pieces[i]) << i;
  }
}

// Either the mark or its outline differs from every colour of every colour set by more than half
// the range of brightness: the mark shows on any map.
TEST(MomentMarks, TheMarkOrItsOutlineStandsOutOnEveryColourOfEveryColourSet) {
  const auto brightness = [](std::uint32_t argb) {
    return 0.299 * ((argb >> 16) & 0xFF) + 0.587 * ((argb >> 8) & 0xFF) + 0.114 * (argb & 0xFF);
  };
  for (std::uint32_t set = 1; set <= 8; ++set) {
    SCOPED_TRACE("colour set " + std::to_string(set));
    Palette palette{};
    BuildPalette(palette, set);
    for (const std::uint32_t cell : ArgbTableOf(palette)) {
      const double apart = std::max(std::fabs(brightness(cell) - brightness(kMarkColor)),
                                    std::fabs(brightness(cell) - brightness(kMarkOutlineColor)));
      ASSERT_GE(apart, 127.5) << std::hex << cell;
    }
  }
}

// A grid of 11 points 4 columns apart (columns 2..42) and 3 rows 10 lines apart (lines 5, 15,
// 25), cells covering everything between; the frequency axis one column per unit from x = -5
// at column 2, so that x lands in column x + 7.
struct SmallMap {
  static constexpr int kWidth = 50;
  static constexpr int kHeight = 32;
  GridPixels layout = LayOutGrid(std::vector<int>{2, 6, 10, 14, 18, 22, 26, 30, 34, 38, 42},
                                 std::vector<int>{5, 15, 25}, CellSize{2, 5}, kWidth, kHeight);
  MarkGeometry geometry{AxisPixels{-7.0, 43.0, 0.0, 50.0, false}, 1.0, 0, {5, 15, 25}, 1};
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight, kCell);
  static constexpr std::uint32_t kCell = 0xFF336699u;

  void Draw(const std::vector<std::optional<MomentMark>>& marks) {
    RasterizeMarks(PixelRows{pixels.data(), kWidth, kHeight, kWidth}, layout, LayOutMarks(marks, geometry));
  }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * kWidth + x)]; }
  // The line as text: '#' the mark, 'o' its outline, '.' a cell, ' ' anything else.
  std::string Line(int y) const {
    std::string text;
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t p = At(x, y);
      text += p == kMarkColor ? '#' : p == kMarkOutlineColor ? 'o' : p == kCell ? '.' : '?';
    }
    return text;
  }
};

std::string Dots(int n) { return std::string(static_cast<std::size_t>(n), '.'); }

TEST(MomentMarks, AMarkIsABarOfOneWidthEitherSideAndAStrokeAtTheShiftOutlinedInWhite) {
  SmallMap map;
  // Row 2 (line 15): shift 10 (column 17), width 4 (columns 13..21).
  map.Draw({std::nullopt, MomentMark{10.0, 4.0}, std::nullopt});
  EXPECT_EQ(map.Line(15), Dots(12) + "o#########o" + Dots(27));
  EXPECT_EQ(map.Line(14), Dots(12) + "ooooo#ooooo" + Dots(27));
  EXPECT_EQ(map.Line(16), Dots(12) + "ooooo#ooooo" + Dots(27));
  for (const int y : {12, 13, 17, 18}) EXPECT_EQ(map.Line(y), Dots(16) + "o#o" + Dots(31)) << y;
  for (const int y : {11, 19}) EXPECT_EQ(map.Line(y), Dots(16) + "ooo" + Dots(31)) << y;
  // The rows without a mark, and the lines beyond the mark, are left as they were.
  for (const int y : {0, 5, 10, 20, 25, 31}) EXPECT_EQ(map.Line(y), Dots(50)) << y;
}

TEST(MomentMarks, AMarkShowsOnlyWhereACellLies) {
  SmallMap map;
  // Row 1 (line 5): the bar from x = 29 to 41 (columns 36..48); the cells end at column 44.
  map.Draw({MomentMark{35.0, 6.0}, std::nullopt, std::nullopt});
  EXPECT_EQ(map.Line(5), Dots(35) + "o#########" + Dots(5));
  EXPECT_EQ(map.Line(4), Dots(35) + "ooooooo#oo" + Dots(5));
}

TEST(MomentMarks, NoOutlineCoversTheMarkOfANeighbouringRow) {
  SmallMap map;
  map.geometry.rowLines = {5, 7, 25};  // rows 1 and 2 two lines apart
  map.Draw({MomentMark{10.0, 4.0}, MomentMark{10.0, 4.0}, std::nullopt});
  EXPECT_EQ(map.Line(5).substr(13, 9), "#########");
  EXPECT_EQ(map.Line(7).substr(13, 9), "#########");
  EXPECT_EQ(map.Line(6).substr(13, 9), "oooo#oooo");  // the strokes of both pass through
}

}  // namespace
}  // namespace orrimap
