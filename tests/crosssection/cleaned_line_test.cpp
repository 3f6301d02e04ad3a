// The line the cross-section draws over the points the cleaning replaced: each run from the
// measured point before it to the measured point after it, a run across the ends drawn on past
// the end and again from the other end.
#include "crosssection/cleaned_line.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace orrimap {
namespace {

std::bitset<kPointsPerRecord> Replacing(std::initializer_list<int> points) {
  std::bitset<kPointsPerRecord> replaced;
  for (const int p : points) replaced.set(static_cast<std::size_t>(p - 1));
  return replaced;
}

// A piece: consecutive points from `x` at point `point` on, folded into 1..256, then a break.
std::vector<CleanedLinePoint> Piece(double x, int point, int count) {
  std::vector<CleanedLinePoint> piece;
  for (int i = 0; i < count; ++i) piece.push_back({x + i, (point - 1 + i) % kPointsPerRecord + 1});
  piece.push_back({x + count - 1, 0});
  return piece;
}

std::vector<CleanedLinePoint> Joined(std::initializer_list<std::vector<CleanedLinePoint>> pieces) {
  std::vector<CleanedLinePoint> all;
  for (const auto& p : pieces) all.insert(all.end(), p.begin(), p.end());
  return all;
}

TEST(CleanedLine, EachRunFromTheMeasuredPointBeforeItToTheOneAfter) {
  struct Case {
    const char* name;
    std::bitset<kPointsPerRecord> replaced;
    std::vector<CleanedLinePoint> line;
  };
  const Case cases[] = {
      {"nothing replaced", {}, {}},
      {"the clutter notch around x = 0", Replacing({126, 127, 128, 129, 130}), Piece(-3, 125, 7)},
      {"two runs", Replacing({10, 11, 200}), Joined({Piece(-119, 9, 4), Piece(71, 199, 3)})},
      {"point 1 alone: past the right end, and from the left", Replacing({1}),
       Joined({Piece(-128, 256, 3), Piece(128, 256, 3)})},
      {"point 256 alone", Replacing({256}), Joined({Piece(-129, 255, 3), Piece(127, 255, 3)})},
      {"across the ends and one inside", Replacing({255, 256, 1, 2, 40}),
       Joined({Piece(-130, 254, 6), Piece(-89, 39, 3), Piece(126, 254, 6)})},
      {"a run ending at 255, touching nothing across", Replacing({254, 255}), Piece(125, 253, 4)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CleanedLinePoints(c.replaced), c.line);
  }
}

TEST(CleanedLine, AllButOnePointReplacedGoesOnceRoundFromThatPoint) {
  std::bitset<kPointsPerRecord> replaced;
  replaced.set();
  replaced.reset(99);  // point 100 measured
  EXPECT_EQ(CleanedLinePoints(replaced), Joined({Piece(-284, 100, 257), Piece(-28, 100, 257)}));
  replaced.set(99);
  EXPECT_EQ(CleanedLinePoints(replaced), Piece(-127, 1, 256));
}

TEST(CleanedLine, XNeverDecreasesAlongTheLine) {
  const std::vector<CleanedLinePoint> line = CleanedLinePoints(Replacing({1, 3, 5, 7, 128, 250, 256}));
  ASSERT_FALSE(line.empty());
  for (std::size_t i = 1; i < line.size(); ++i) EXPECT_LE(line[i - 1].x, line[i].x) << i;
}

TEST(CleanedLine, TheReplacedPointsInOrder) {
  EXPECT_EQ(ReplacedPoints(Replacing({256, 3, 128})), (std::vector<int>{3, 128, 256}));
  EXPECT_TRUE(ReplacedPoints({}).empty());
}

}  // namespace
}  // namespace orrimap
