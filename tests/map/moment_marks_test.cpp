// The marks of the spectral moments on the map: which records have one, the bar around the
// periodic ends, the colour, the sizes by the row's height and the pixels written over a grid of
// cells.
#include "map/moment_marks.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// The mark's one colour lies far from every colour of every colour set, the grey of set 0 too.
TEST(MomentMarks, TheMarksColourStandsApartFromEveryColourOfEveryColourSet) {
  const auto channel = [](std::uint32_t argb, int shift) { return double((argb >> shift) & 0xFF); };
  for (std::uint32_t set = 0; set <= 8; ++set) {
    SCOPED_TRACE("colour set " + std::to_string(set));
    Palette palette{};
    BuildPalette(palette, set);
    for (const std::uint32_t cell : ArgbTableOf(palette)) {
      double squares = 0;
      for (const int shift : {16, 8, 0})
        squares += std::pow(channel(cell, shift) - channel(kMarkColor, shift), 2);
      ASSERT_GE(std::sqrt(squares), 180.0) << std::hex << cell;
    }
  }
}

TEST(MomentMarks, TheTicksGrowWithTheRowAndTheBarComesOnceARowIsTallEnough) {
  struct Case {
    const char* name;
    int rowHeight, thickness;
    MarkHeights heights;
  };
  const Case cases[] = {
      {"rows on one line", 0, 1, {1, 1, false, 0}},
      {"rows of two lines: a pixel each", 2, 1, {1, 1, false, 0}},
      {"rows of seven lines", 7, 1, {2, 1, false, 0}},
      {"rows of eight lines: the bar", 8, 1, {2, 1, true, 2}},
      {"rows of 30 lines", 30, 1, {8, 4, true, 7}},
      {"the tick stops growing", 300, 1, {8, 4, true, 75}},
      {"twice the pixels, rows of four", 4, 2, {2, 2, false, 0}},
      {"twice the pixels, rows of sixteen", 16, 2, {5, 2, true, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MarkHeightsOnRow(c.rowHeight, c.thickness), c.heights);
  }
}

// A grid of 11 points 4 columns apart (columns 2..42) and 3 rows 12 lines apart (lines 5, 17,
// 29), cells covering everything between; the frequency axis one column per unit from x = -5
// at column 2, so that x lands in column x + 7.
struct SmallMap {
  static constexpr int kWidth = 50;
  static constexpr int kHeight = 36;
  GridPixels layout = LayOutGrid(std::vector<int>{2, 6, 10, 14, 18, 22, 26, 30, 34, 38, 42},
                                 std::vector<int>{5, 17, 29}, CellSize{2, 6}, kWidth, kHeight);
  MarkGeometry geometry{AxisPixels{-7.0, 43.0, 0.0, 50.0, false}, 1.0, 0, {5, 17, 29}, 1};
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kWidth * kHeight, kCell);
  static constexpr std::uint32_t kCell = 0xFF336699u;

  void Draw(const std::vector<std::optional<MomentMark>>& marks) {
    RasterizeMarks(PixelRows{pixels.data(), kWidth, kHeight, kWidth}, layout, LayOutMarks(marks, geometry));
  }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * kWidth + x)]; }
  // The line as text: '#' the mark, '.' a cell.
  std::string Line(int y) const {
    std::string text;
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t p = At(x, y);
      text += p == kMarkColor ? '#' : p == kCell ? '.' : '?';
    }
    return text;
  }
};

std::string Dots(int n) { return std::string(static_cast<std::size_t>(n), '.'); }

TEST(MomentMarks, ATickAtTheShiftTicksAtOneWidthEitherSideAndTheBarBelowTheRowsLine) {
  SmallMap map;
  // Row 2 (line 17, rows 12 lines high): shift 10 (column 17), width 4 (columns 13 and 21).
  // Its tick is 4 lines high (16..19), the ends' 2 (17..18) reaching down to the bar on line 20.
  map.Draw({std::nullopt, MomentMark{10.0, 4.0}, std::nullopt});
  for (const int y : {16}) EXPECT_EQ(map.Line(y), Dots(17) + "#" + Dots(32)) << y;
  for (const int y : {17, 18, 19}) EXPECT_EQ(map.Line(y), Dots(13) + "#...#...#" + Dots(28)) << y;
  EXPECT_EQ(map.Line(20), Dots(13) + "#########" + Dots(28));
  // The rows without a mark, and the lines beyond the mark, are left as they were.
  for (const int y : {0, 5, 11, 15, 21, 23, 29, 35}) EXPECT_EQ(map.Line(y), Dots(50)) << y;
}

TEST(MomentMarks, OnThinRowsOnlyTheTicksOnTheRowsOwnLine) {
  SmallMap map;
  map.geometry.rowLines = {5, 7, 29};  // rows 1 and 2 two lines apart
  map.Draw({MomentMark{10.0, 4.0}, MomentMark{-2.0, 1.0}, std::nullopt});
  EXPECT_EQ(map.Line(5), Dots(13) + "#...#...#" + Dots(28));
  EXPECT_EQ(map.Line(7), Dots(4) + "###" + Dots(43));
  EXPECT_EQ(map.Line(6), Dots(50));  // between them, nothing
}

TEST(MomentMarks, TheTicksAtTheEndsGoOnFromTheOtherEndOfThePeriodicAxis) {
  // The frequency axis of the whole period in 256 columns: x in column floor(x + 127.5).
  const std::vector<int> lines{10, 30};
  const MarkGeometry g{AxisPixels{-127.5, 128.5, 0.0, 256.0, false}, 1.0, 0, lines, 1};
  const auto columns = [&](const MomentMark& mark, int line) {
    std::vector<int> at;
    for (const MarkSpan& s : LayOutMarks(std::vector<std::optional<MomentMark>>{mark, std::nullopt}, g))
      if (s.line == line)
        for (int x = s.left; x <= s.right; ++x) at.push_back(x);
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    return at;
  };
  // Rows 20 lines high: ticks on line 10 at 126 and at 122 and 130 = -126 (over the right end);
  // the bar on line 15 in two pieces, x = 122..128.5 and -127.5..-126.
  EXPECT_EQ(columns({126.0, 4.0}, 10), (std::vector<int>{1, 249, 253}));
  EXPECT_EQ(columns({126.0, 4.0}, 15), (std::vector<int>{0, 1, 249, 250, 251, 252, 253, 254, 255, 256}));
  // Over the left end: -129 = 127.
  EXPECT_EQ(columns({-126.0, 3.0}, 10), (std::vector<int>{1, 4, 254}));
  // A bar of the whole period has no ends; the tick at the shift stays.
  EXPECT_EQ(columns({0.0, 200.0}, 10), (std::vector<int>{127}));
}

TEST(MomentMarks, AMarkShowsOnlyWhereACellLies) {
  SmallMap map;
  // Row 1 (line 5): the bar from x = 29 to 41 (columns 36..48); the cells end at column 44.
  map.Draw({MomentMark{35.0, 6.0}, std::nullopt, std::nullopt});
  EXPECT_EQ(map.Line(8), Dots(36) + "#########" + Dots(5));
  EXPECT_EQ(map.Line(5), Dots(36) + "#.....#.." + Dots(5));
}

TEST(MomentMarks, NoMarkReachesTheLineOfAnotherRow) {
  for (const int apart : {1, 2, 3, 5, 8, 9, 12, 40}) {
    SCOPED_TRACE(apart);
    const std::vector<int> lines{100, 100 + apart, 100 + 2 * apart};
    const MarkGeometry g{AxisPixels{-127.5, 128.5, 0.0, 256.0, false}, 1.0, 0, lines, 1};
    const std::vector<std::optional<MomentMark>> marks{std::nullopt, MomentMark{0.0, 10.0}, std::nullopt};
    for (const MarkSpan& s : LayOutMarks(marks, g)) {
      EXPECT_GT(s.line, lines[0]);
      EXPECT_LT(s.line, lines[2]);
      EXPECT_EQ(s.color, kMarkColor);
    }
  }
}

}  // namespace
}  // namespace orrimap
