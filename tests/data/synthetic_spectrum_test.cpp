/*
 * Checks the synthetic spectrum generator by its output: file size, range and shape of the values,
 * drift of the line, byte order, header text and writing to disk. SyntheticSpectrumValues gives
 * the numbers as floats and SyntheticSpectrumFile gives them as bytes behind an optional header,
 * so the tests can hold one against the other. PointValue and ArgMax turn records and points
 * counted from 1 into positions in the flat vector. Only the last two tests touch the disk, each
 * in its own TempDir, so no test depends on another.
 */
#include "data/synthetic_spectrum.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "tests/data_support/spectrum_files.h"
#include "tests/support/temp_dir.h"

namespace orrimap {
namespace {

namespace fs = std::filesystem;
using test_support::ReadBytes;
using test_support::TempDir;

constexpr int kPoints = 256;

// Record 2, point 1 is element 256. Neither argument is range-checked.
float PointValue(const std::vector<float>& values, int record, int point) {
  return values[std::size_t(record - 1) * kPoints + std::size_t(point - 1)];
}

// Returns a point from 1 to 256; when the maximum occurs more than once, the first occurrence
// counts.
int ArgMax(const std::vector<float>& values, int record) {
  auto first = values.begin() + std::ptrdiff_t(record - 1) * kPoints;
  return int(std::max_element(first, first + kPoints) - first) + 1;
}

// The 64-bit product wraps modulo 2^64, which is defined for unsigned types and so gives the same
// hash everywhere.
std::uint64_t Fnv1a(const std::vector<std::uint8_t>& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (std::uint8_t b : bytes) {
    hash ^= b;
    hash *= 0x100000001b3ull;
  }
  return hash;
}

TEST(SyntheticSpectrum, FileSizeIsRecordsTimes1024PlusOptionalHeader) {
  struct Case {
    const char* name;
    SynthOptions options;
    std::size_t size;
  };
  // Each record takes 256 floats of 4 bytes, and the header adds 128 bytes once per file: 1024 +
  // 128 = 1152.
  const Case cases[] = {
      {"one record", {1, 1, false, 1}, 1024},
      {"one record with header", {1, 1, true, 1}, 1152},
      {"defaults 15x15", {}, 225 * 1024},
      {"15x15 with header", {15, 15, true, 1}, 225 * 1024 + 128},
      {"50x50 beyond the viewer's 900 records", {50, 50, false, 7}, 2500 * 1024},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SyntheticSpectrumFile(c.options).size(), c.size);
  }
}

TEST(SyntheticSpectrum, ValuesAreStrictlyPositiveAndFiniteForManySeeds) {
  // The seeds include both ends of the 64-bit range. A NaN would make the reader fail the load and
  // a negative value would raise a warning, so neither may appear.
  for (std::uint64_t seed : {0ull, 1ull, 2ull, 12345ull, 0xFFFFFFFFFFFFFFFFull}) {
    SCOPED_TRACE(seed);
    const std::vector<float> values = SyntheticSpectrumValues({15, 15, false, seed});
    ASSERT_EQ(values.size(), 225u * kPoints);
    for (float v : values) {
      ASSERT_TRUE(std::isfinite(v)) << v;
      ASSERT_GT(v, 0.0f);
    }
  }
}

TEST(SyntheticSpectrum, ValuesSpanSeveralDecadesFromFloorToPeak) {
  const std::vector<float> values = SyntheticSpectrumValues({});
  const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
  // The ratio needs a lowest value above zero.
  EXPECT_GT(*hi / *lo, 1e5f);
  EXPECT_GE(*hi, 1e3f);
  EXPECT_LE(*hi, 1e6f);
  // Far from the line only the floor remains: its typical value lies in 1e-2..1e-1.
  std::vector<float> floorValues;
  for (int r = 1; r <= 225; ++r)
    for (int p = 1; p <= 10; ++p) floorValues.push_back(PointValue(values, r, p));
  // Only the middle element, 1125 of 2250, has to land in its sorted place. Taking the median
  // keeps a few samples raised by a nearby line from shifting the result.
  std::nth_element(floorValues.begin(), floorValues.begin() + std::ptrdiff_t(floorValues.size() / 2),
                   floorValues.end());
  const float median = floorValues[floorValues.size() / 2];
  EXPECT_GT(median, 1e-2f);
  EXPECT_LT(median, 1e-1f);
}

TEST(SyntheticSpectrum, PeakOfEveryRecordSitsNearTheLineCentre) {
  const SynthOptions options{};
  const std::vector<float> values = SyntheticSpectrumValues(options);
  for (int set = 1; set <= options.nsets; ++set) {
    for (int height = 1; height <= options.nhts; ++height) {
      // Heights vary fastest: with 15 heights, set 2 height 3 is record 18.
      const int record = (set - 1) * options.nhts + height;
      const double centre = SyntheticLineCentre(options, set, height);
      const double width = SyntheticLineWidth(options, height);
      // The highest sample need not lie on the computed centre, so the bound allows for the jitter
      // plus two line widths.
      EXPECT_LE(std::fabs(ArgMax(values, record) - centre), kSynthCentreJitter + 2.0 * width)
          << "set " << set << " height " << height;
    }
  }
}

TEST(SyntheticSpectrum, LineCentreDriftsWithHeightAndDataSet) {
  const SynthOptions options{};
  // First the height runs from 1 to 15 within set 1, then the set runs from 1 to 15 at height 8.
  EXPECT_GT(SyntheticLineCentre(options, 1, 15) - SyntheticLineCentre(options, 1, 1), 40.0);
  EXPECT_GT(SyntheticLineCentre(options, 15, 8) - SyntheticLineCentre(options, 1, 8), 10.0);
  for (int h = 2; h <= 15; ++h)
    EXPECT_GT(SyntheticLineCentre(options, 3, h), SyntheticLineCentre(options, 3, h - 1));
  for (int s = 1; s <= 15; ++s)
    for (int h = 1; h <= 15; ++h) {
      // Three widths on either side must stay within points 1 to 256, so that the band edge does
      // not cut off the line.
      EXPECT_GE(SyntheticLineCentre(options, s, h) - 3.0 * SyntheticLineWidth(options, h), 1.0);
      EXPECT_LE(SyntheticLineCentre(options, s, h) + 3.0 * SyntheticLineWidth(options, h), 256.0);
    }
  // The drift shows in the data: the lowest height peaks well below the highest.
  const std::vector<float> values = SyntheticSpectrumValues(options);
  // Records 1 and 15 are the lowest and highest heights of set 1. The limit is below the 40 points
  // asked of the centres, leaving room for each peak to stray.
  EXPECT_GT(ArgMax(values, 15) - ArgMax(values, 1), 30);
}

TEST(SyntheticSpectrum, OneHeightAndOneSetStillGiveALineInTheBand) {
  // With one set and one height there is no range to drift across; a centre that came out as NaN
  // would fail the comparison below.
  const SynthOptions options{1, 1, false, 3};
  const std::vector<float> values = SyntheticSpectrumValues(options);
  EXPECT_NEAR(ArgMax(values, 1), SyntheticLineCentre(options, 1, 1), kSynthCentreJitter + 6.0);
}

TEST(SyntheticSpectrum, SameOptionsGiveSameBytesOtherSeedsDiffer) {
  const SynthOptions a{4, 5, true, 42};
  // Two calls in one process must agree, so no generator state may carry over from the first to
  // the second.
  EXPECT_EQ(SyntheticSpectrumFile(a), SyntheticSpectrumFile(a));
  SynthOptions b = a;
  b.seed = 43;
  EXPECT_NE(SyntheticSpectrumFile(a), SyntheticSpectrumFile(b));
}

// The generator promises identical files on every machine; a change of compiler, library or
// platform that alters the arithmetic shows up here.
TEST(SyntheticSpectrum, BytesMatchTheReferenceOnEveryPlatform) {
  // The hash covers the whole file, header included, so an intended change to the values or the
  // header text needs new constants here.
  EXPECT_EQ(Fnv1a(SyntheticSpectrumFile({2, 3, true, 1})), 0x701557614f468e6full);
  EXPECT_EQ(Fnv1a(SyntheticSpectrumFile({15, 15, false, 1})), 0x3e6541f5c08a9e0eull);
}

TEST(SyntheticSpectrum, HeaderIsReadableTextOf128Bytes) {
  const std::vector<std::uint8_t> bytes = SyntheticSpectrumFile({3, 4, true, 99});
  const std::string header(bytes.begin(), bytes.begin() + kHeaderBytes);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(header.rfind("ORRIMAP synthetic spectrum nsets=3 nhts=4 seed=99 ", 0), 0u) << header;
  // The prefix is 50 characters long with these options, so the other 78 must be spaces. Options
  // with more digits would move that boundary.
  EXPECT_EQ(header.find_first_not_of(' ', 50), std::string::npos);
  // The values after it are the values of the file without a header.
  const std::vector<std::uint8_t> plain = SyntheticSpectrumFile({3, 4, false, 99});
  EXPECT_TRUE(std::equal(plain.begin(), plain.end(), bytes.begin() + kHeaderBytes));
}

TEST(SyntheticSpectrum, ValuesAreWrittenBigEndian) {
  const SynthOptions options{1, 2, false, 5};
  const std::vector<float> values = SyntheticSpectrumValues(options);
  const std::vector<std::uint8_t> bytes = SyntheticSpectrumFile(options);
  // Element 300 lies in the second record, at point 45; the last one is element 511.
  for (std::size_t i : {std::size_t(0), std::size_t(1), std::size_t(300), values.size() - 1}) {
    // Shifting the bytes together gives the same number on hosts of either byte order: 3F 80 00 00
    // becomes 0x3F800000, which is 1.0.
    const std::uint32_t bits = std::uint32_t(bytes[4 * i]) << 24 | std::uint32_t(bytes[4 * i + 1]) << 16 |
                               std::uint32_t(bytes[4 * i + 2]) << 8 | bytes[4 * i + 3];
    float v;
    std::memcpy(&v, &bits, 4);
    EXPECT_EQ(v, values[i]) << i;
  }
}

TEST(SyntheticSpectrum, DimensionsOutside1To50AreRefused) {
  // The limit holds for each dimension, not for the product: 51 x 1 is refused although 50 x 50
  // passes above.
  for (SynthOptions o :
       {SynthOptions{0, 15}, SynthOptions{15, 0}, SynthOptions{51, 1}, SynthOptions{1, 51}}) {
    EXPECT_THROW(SyntheticSpectrumFile(o), std::invalid_argument) << o.nsets << "x" << o.nhts;
  }
}

TEST(SyntheticSpectrum, WriteCreatesTheFileAndReplacesOnlyWhenAsked) {
  TempDir dir;
  const fs::path path = dir / "synth.dat";
  const SynthOptions first{2, 2, false, 1};
  WriteSyntheticSpectrumFile(path.string(), first);
  EXPECT_EQ(ReadBytes(path), SyntheticSpectrumFile(first));

  // Header and seed both differ from the first file, so the contents show which of the two is on
  // disk.
  const SynthOptions second{2, 2, true, 2};
  try {
    WriteSyntheticSpectrumFile(path.string(), second);
    ADD_FAILURE() << "an existing file was replaced without being asked to";
  } catch (const std::system_error& e) {
    // The exception is caught by hand because its code matters too: the refusal must be due to the
    // existing file.
    EXPECT_EQ(e.code(), std::errc::file_exists);
  }
  // A refused write must leave the old bytes intact, which rules out truncating the file before
  // the check.
  EXPECT_EQ(ReadBytes(path), SyntheticSpectrumFile(first));

  WriteSyntheticSpectrumFile(path.string(), second, WhenExists::Replace);
  EXPECT_EQ(ReadBytes(path), SyntheticSpectrumFile(second));
}

TEST(SyntheticSpectrum, WriteIntoMissingFolderThrowsWithTheSystemsReason) {
  TempDir dir;
  try {
    // The writer must not create the missing folder itself.
    WriteSyntheticSpectrumFile((dir / "no-such-folder" / "synth.dat").string(), {});
    ADD_FAILURE() << "no failure reported";
  } catch (const std::system_error& e) {
    EXPECT_EQ(e.code(), std::errc::no_such_file_or_directory);
  }
}

}  // namespace
}  // namespace orrimap
