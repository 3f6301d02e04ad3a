/*
 * Pins the colours that BuildPalette writes for sets 0 to 8, and what it does with set numbers
 * above them. Built fills a zeroed palette with one set, and ExpectEntry takes an entry apart to
 * compare its components. Listed colours cover chosen entries, while loops over all 256 entries
 * check the rules that tie neighbours together. No state passes between tests, but two of them
 * build twice into one palette to see what the second call leaves.
 */
#include "map/palette.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace orrimap {
namespace {

struct Rgb {
  int r, g, b;
};

// The palette starts zeroed, so a set number that BuildPalette ignores comes back as 256 black
// entries.
Palette Built(std::uint32_t set) {
  Palette p{};
  BuildPalette(p, set);
  return p;
}

// The top byte is checked as well, since a stray value there would not show in red, green or blue.
void ExpectEntry(const Palette& p, int i, Rgb want) {
  SCOPED_TRACE("entry " + std::to_string(i));
  const ColorValue c = p[static_cast<std::size_t>(i)];
  EXPECT_EQ(RedOf(c), want.r);
  EXPECT_EQ(GreenOf(c), want.g);
  EXPECT_EQ(BlueOf(c), want.b);
  EXPECT_EQ(c >> 24, 0u) << "top byte must be 0";
}

TEST(PaletteTest, EntriesAtTheSeamsOfEverySet) {
  // Both ends, and the entries either side of the joins at 32, 64, 128 and 192. A ramp one entry
  // too long or too short shows there: in set 3 blue is still 0 at entry 128 and has reached 126
  // at entry 191.
  constexpr int kSeams[10] = {0, 31, 32, 63, 64, 127, 128, 191, 192, 255};
  struct Case {
    const char* name;
    std::uint32_t set;
    // Colour at[s] belongs to entry kSeams[s], so both lists must keep the same order and length.
    Rgb at[10];
  };
  const Case cases[] = {
      {"set 0",
       0,
       {{0, 0, 0},
        {31, 31, 31},
        {32, 32, 32},
        {63, 63, 63},
        {64, 64, 64},
        {127, 127, 127},
        {128, 128, 128},
        {191, 191, 191},
        {192, 192, 192},
        {255, 255, 255}}},
      {"set 1",
       1,
       {{0, 0, 0},
        {225, 255, 30},
        {224, 255, 31},
        {193, 255, 62},
        {192, 255, 63},
        {129, 255, 126},
        {128, 255, 127},
        {65, 255, 190},
        {64, 255, 191},
        {1, 255, 254}}},
      {"set 2",
       2,
       {{0, 0, 0},
        {31, 62, 62},
        {32, 64, 64},
        {63, 126, 126},
        {64, 128, 128},
        {127, 254, 254},
        {127, 254, 254},
        {190, 128, 128},
        {191, 126, 126},
        {254, 0, 0}}},
      {"set 3",
       3,
       {{0, 0, 0},
        {62, 62, 0},
        {64, 64, 0},
        {126, 126, 0},
        {128, 128, 0},
        {254, 254, 0},
        {255, 255, 0},
        {255, 255, 126},
        {255, 255, 128},
        {255, 255, 254}}},
      {"set 4",
       4,
       {{0, 0, 0},
        {93, 0, 0},
        {96, 0, 0},
        {189, 0, 0},
        {192, 0, 0},
        {192, 126, 0},
        {192, 128, 0},
        {255, 191, 126},
        {255, 192, 128},
        {255, 255, 254}}},
      {"set 5",
       5,
       {{0, 0, 0},
        {93, 62, 0},
        {96, 64, 0},
        {189, 126, 0},
        {192, 128, 0},
        {255, 254, 63},
        {255, 255, 64},
        {255, 255, 190},
        {255, 255, 192},
        {255, 255, 255}}},
      {"set 6",
       6,
       {{0, 0, 0},
        {0, 124, 124},
        {0, 128, 128},
        {0, 252, 252},
        {0, 255, 255},
        {252, 129, 3},
        {255, 128, 0},
        {255, 65, 0},
        {255, 64, 0},
        {255, 1, 0}}},
      {"set 7",
       7,
       {{255, 255, 255},
        {131, 131, 255},
        {127, 127, 255},
        {3, 3, 255},
        {0, 0, 255},
        {0, 252, 255},
        {0, 255, 255},
        {252, 255, 3},
        {255, 255, 0},
        {255, 3, 0}}},
      {"set 8",
       8,
       {{251, 251, 255},
        {3, 3, 255},
        {1, 2, 253},
        {63, 126, 129},
        {64, 128, 128},
        {127, 254, 2},
        {128, 255, 0},
        {191, 255, 0},
        {192, 255, 0},
        {255, 3, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Palette p = Built(c.set);
    for (int s = 0; s < 10; ++s) ExpectEntry(p, kSeams[s], c.at[s]);
  }
}

// With red and blue swapped, set 2's last entry, red 254, would read 0xFE0000 instead of 0x0000FE.
TEST(PaletteTest, ColourValuesKeepRedInTheLowestByte) {
  EXPECT_EQ(Built(1)[1], 0x00FFFFu);
  EXPECT_EQ(Built(2)[255], 0x0000FEu);
  EXPECT_EQ(Built(7)[0], 0xFFFFFFu);
  EXPECT_EQ(MakeColor(1, 2, 3), 0x030201u);
}

// One product gives all three components, borrows between bytes included: 0xFFFF x 31 is 0x1EFFE1,
// that is red 225, green 255, blue 30.
TEST(PaletteTest, GreyRampAndSet1AreMultiplesOfOneColourValue) {
  const Palette grey = Built(0);
  const Palette set1 = Built(1);
  for (std::uint32_t i = 0; i < 256; ++i) {
    EXPECT_EQ(grey[i], 0x010101u * i) << "set 0 entry " << i;
    EXPECT_EQ(set1[i], 0xFFFFu * i) << "set 1 entry " << i;
  }
}

// Set 8's first 64 entries take the odd steps of two 64-step ramps (set 7's first two): steps
// of 8 from 251 down to 3 in red and green, then steps of 2, 4 and -4 from (1, 2, 253).
TEST(PaletteTest, Set8PacksTheOddStepsOfTwoRamps) {
  struct Case {
    int entry;
    Rgb rgb;
  };
  const Case cases[] = {
      {0, {251, 251, 255}}, {1, {243, 243, 255}}, {15, {131, 131, 255}}, {16, {123, 123, 255}},
      {30, {11, 11, 255}},  {31, {3, 3, 255}},    {32, {1, 2, 253}},     {33, {3, 6, 249}},
      {47, {31, 62, 193}},  {48, {33, 66, 189}},  {62, {61, 122, 133}},  {63, {63, 126, 129}},
  };
  const Palette p = Built(8);
  for (const Case& c : cases) ExpectEntry(p, c.entry, c.rgb);
}

TEST(PaletteTest, EverySetRewritesAllEntries) {
  for (std::uint32_t set = 0; set <= 8; ++set) {
    SCOPED_TRACE("set " + std::to_string(set));
    Palette p;
    p.fill(0xFF000000u);  // a value no colour set produces
    BuildPalette(p, set);
    // A top byte still at 0xFF marks an entry that the set did not write.
    for (int i = 0; i < 256; ++i) EXPECT_EQ(p[static_cast<std::size_t>(i)] >> 24, 0u) << "entry " << i;
  }
  Palette p{};
  BuildPalette(p, 3);
  BuildPalette(p, 5);
  EXPECT_EQ(p, Built(5)) << "set 3 then set 5 must leave nothing of set 3";
}

TEST(PaletteTest, UndefinedSetNumbersLeaveThePaletteAsItWas) {
  // 9 is the first number past the last set; the last two are the largest signed and unsigned
  // 32-bit values.
  for (std::uint32_t set : {9u, 10u, 0x7FFFFFFFu, 4294967295u}) {
    SCOPED_TRACE("set " + std::to_string(set));
    Palette p{};
    // Set 3 goes in first, so that clearing the palette or falling back to another set would be
    // noticed.
    BuildPalette(p, 3);
    BuildPalette(p, set);
    EXPECT_EQ(p, Built(3));
  }
}

// Neighbouring entries differ by at most 4 in every component, except set 1's jump from
// black to yellow and the steps of 8 in set 8's entries 0..31.
TEST(PaletteTest, NeighbouringEntriesDifferByAtMostFour) {
  for (std::uint32_t set = 0; set <= 8; ++set) {
    const Palette p = Built(set);
    for (int i = 1; i < 256; ++i) {
      if (set == 1 && i == 1) continue;
      // The step into entry 32, from (3, 3, 255) to (1, 2, 253), already keeps to the limit of 4.
      const int limit = (set == 8 && i <= 31) ? 8 : 4;
      const ColorValue a = p[static_cast<std::size_t>(i - 1)];
      const ColorValue b = p[static_cast<std::size_t>(i)];
      const int diff = std::max({std::abs(RedOf(a) - RedOf(b)), std::abs(GreenOf(a) - GreenOf(b)),
                                 std::abs(BlueOf(a) - BlueOf(b))});
      EXPECT_LE(diff, limit) << "set " << set << " entries " << i - 1 << ", " << i;
      // Here 8 is the exact step and not just the ceiling, so a flatter ramp fails too.
      if (set == 8 && i <= 31) {
        EXPECT_EQ(diff, 8) << "set 8 entries " << i - 1 << ", " << i;
      }
    }
  }
}

}  // namespace
}  // namespace orrimap
