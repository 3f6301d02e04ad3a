// Values: byte order, negative-value warnings, NaNs, minimum, maximum and second-lowest value.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/load_messages.h"
#include "data/spectrum_reader.h"
#include "data/spectrum_statistics.h"
#include "spectrum_fixture.h"
#include "tests/data_support/random.h"

namespace orrimap {
namespace {

using testing::Allocate;
using testing::Bits;
using testing::FromBits;
using testing::LoadEvents;
using testing::Msg;
using testing::RecInFileShown;
using testing::SpectrumFileContent;
using testing::TempDir;

TEST(SwapBytes, ReversesTheFourBytes) {
  std::uint32_t u = 0x11223344;
  SwapBytes(u);
  EXPECT_EQ(u, 0x44332211u);
  float f = FromBits(0x0000803F);
  SwapBytes(f);
  EXPECT_EQ(f, 1.0f);
  float nan = FromBits(0x0100C07F);  // the bits pass through untouched, even as a NaN
  SwapBytes(nan);
  EXPECT_EQ(Bits(nan), 0x7FC00001u);
}

TEST(SpectrumReaderValues, NegativeValueMessageText) {
  EXPECT_EQ(load_messages::NegativeValue(3, 17, -2.5f),
            "Negative value data detected.\r\nat rec=3, index=17\r\nvalue=-2.5000E+00");
  EXPECT_EQ(load_messages::NegativeValue(900, 256, -150.0f, ','),
            "Negative value data detected.\r\nat rec=900, index=256\r\nvalue=-1,5000E+02");
}

// One value placed at record 2 point 7 of a file otherwise holding 1.0.
TEST(SpectrumReaderValues, OneValueConvertedAndWarnedAbout) {
  struct Case {
    const char* name;
    std::uint32_t fileBits;
    std::uint32_t loadedBits;
    const char* warning;  // last line of the negative-value message, or nullptr
  };
  const Case cases[] = {
      {"1.0", 0x3F800000, 0x3F800000, nullptr},
      {"-2.5", 0xC0200000, 0xC0200000, "value=-2.5000E+00"},
      {"-0.0 is not negative", 0x80000000, 0x80000000, nullptr},
      {"+0.0", 0x00000000, 0x00000000, nullptr},
      {"150", 0x43160000, 0x43160000, nullptr},
      {"+infinity", 0x7F800000, 0x7F800000, nullptr},
      {"-infinity", 0xFF800000, 0xFF800000, "value=-Inf"},
      {"smallest negative denormal", 0x80000001, 0x80000001, "value=-1.4013E-45"},
      {"asymmetric bytes", 0x12345678, 0x12345678, nullptr},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpectrumFileContent content = SpectrumFileContent::Filled(3, testing::kOneBits);
    content.At(2, 7) = c.fileBits;
    const std::string file = testing::WriteSpectrum(dir, "v.dat", content);
    SpectrumDataSet ds;
    Allocate(ds, 1, 3);
    LoadEvents events;
    ASSERT_TRUE(testing::Load(ds, file, events));
    EXPECT_EQ(Bits(ds.Value(2, 7)), c.loadedBits);
    EXPECT_EQ(ds.Value(2, 6), 1.0f);
    std::vector<std::string> warnings;
    for (const std::string& e : events.events)
      if (e.rfind("message: ", 0) == 0) warnings.push_back(e);
    if (c.warning) {
      EXPECT_EQ(warnings, std::vector<std::string>{Msg(std::string("Negative value data detected.\r\n"
                                                                   "at rec=2, index=7\r\n") +
                                                       c.warning)});
    } else {
      EXPECT_TRUE(warnings.empty());
    }
  }
}

TEST(SpectrumReaderValues, EveryNegativeValueWarnedInRecordThenPointOrderBeforeMinMaxShown) {
  SpectrumFileContent content = SpectrumFileContent::Filled(3, 0x40A00000, /*header=*/true);  // 5.0
  content.At(3, 100) = Bits(-4.0f);
  content.At(1, 256) = Bits(-1.0f);
  content.At(2, 3) = Bits(-3.0f);
  content.At(2, 1) = Bits(-2.0f);
  content.At(2, 2) = 0x80000000;  // -0.0: no warning
  TempDir dir;
  const std::string file = testing::WriteSpectrum(dir, "n.dat", content);
  SpectrumDataSet ds;
  Allocate(ds, 3, 1);
  LoadEvents events;
  ASSERT_TRUE(testing::Load(ds, file, events, ','));
  EXPECT_EQ(events.events,
            (std::vector<std::string>{
                RecInFileShown(3),
                Msg("Negative value data detected.\r\nat rec=1, index=256\r\nvalue=-1,0000E+00"),
                Msg("Negative value data detected.\r\nat rec=2, index=1\r\nvalue=-2,0000E+00"),
                Msg("Negative value data detected.\r\nat rec=2, index=3\r\nvalue=-3,0000E+00"),
                Msg("Negative value data detected.\r\nat rec=3, index=100\r\nvalue=-4,0000E+00"),
                "min=-4,0000E+00 max=5,0000E+00",
            }));
  // Negative values stay in their records and count like any other.
  EXPECT_EQ(ds.Value(3, 100), -4.0f);
  EXPECT_EQ(ds.MinVal, -4.0f);
  EXPECT_EQ(ds.SecondMinVal, -3.0f);
}

TEST(SpectrumReaderValues, Statistics) {
  struct Case {
    const char* name;
    std::vector<float> first;  // the first values of record 1; the rest hold `rest`
    float rest;
    float min, max, secondMin;
  };
  const float start = FromBits(testing::kStartMinBits);
  const float inf = INFINITY;
  const Case cases[] = {
      {"all equal", {}, 7.0f, 7.0f, 7.0f, start},
      {"0, 0, 5, 3 and the rest larger", {0, 0, 5, 3}, 9.0f, 0.0f, 9.0f, 3.0f},
      {"the minimum again later is no second minimum", {2, 4, 2}, 6.0f, 2.0f, 6.0f, 4.0f},
      {"negative minimum, zero second", {-1, 0}, 8.0f, -1.0f, 8.0f, 0.0f},
      // -0.0 and +0.0 compare equal: the zero met first is the minimum, the other is not above it.
      {"-0.0 before +0.0", {-0.0f, 0, 5, 3}, 9.0f, -0.0f, 9.0f, 3.0f},
      {"+0.0 before -0.0", {0, -0.0f, 5, 3}, 9.0f, 0.0f, 9.0f, 3.0f},
      {"zeros of both signs as the maximum", {-0.0f, 0}, -1.0f, -1.0f, -0.0f, -0.0f},
      {"values at 1.0e38 are no second minimum", {1}, 1.0e38f, 1.0f, 1.0e38f, start},
      {"infinities", {-inf, inf, 2}, 3.0f, -inf, inf, 2.0f},
      // The passes start from 1.0e38 and -1.0e38 with strict comparisons, so values beyond them
      // never replace the start values.
      {"every value above 1.0e38", {}, 2.0e38f, start, 2.0e38f, start},
      {"every value below -1.0e38", {}, -2.0e38f, -2.0e38f, FromBits(testing::kStartMaxBits), start},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpectrumFileContent content = SpectrumFileContent::Filled(2, Bits(c.rest));
    for (std::size_t i = 0; i < c.first.size(); ++i) content.words[i] = Bits(c.first[i]);
    const std::string file = testing::WriteSpectrum(dir, "s.dat", content);
    SpectrumDataSet ds;
    Allocate(ds, 2, 1);
    LoadEvents events;
    ASSERT_TRUE(testing::Load(ds, file, events));
    EXPECT_EQ(Bits(ds.MinVal), Bits(c.min));
    EXPECT_EQ(Bits(ds.MaxVal), Bits(c.max));
    EXPECT_EQ(Bits(ds.SecondMinVal), Bits(c.secondMin));
  }
}

// The values are scanned many at a time: a lone extreme must be found at every position (the
// scan repeats every 16 points; the last points of a record close it).
TEST(SpectrumReaderValues, LoneExtremesFoundAtEveryPointPosition) {
  TempDir dir;
  std::vector<int> points;
  for (int p = 1; p <= 32; ++p) points.push_back(p);
  for (int p = 241; p <= 256; ++p) points.push_back(p);
  for (int p : points) {
    SCOPED_TRACE("point " + std::to_string(p));
    SpectrumFileContent content = SpectrumFileContent::Filled(3, Bits(5.0f));
    content.At(1, p) = Bits(3.0f);  // second-lowest
    content.At(2, p) = Bits(9.0f);  // maximum
    content.At(3, p) = Bits(1.0f);  // minimum
    const std::string file = testing::WriteSpectrum(dir, "e.dat", content);
    SpectrumDataSet ds;
    Allocate(ds, 1, 3);
    RecordedMessages messages;
    LoadRequest request;
    request.fileNameText = file;
    ASSERT_TRUE(LoadSpectrumFile(ds, request, messages));
    EXPECT_EQ(ds.MinVal, 1.0f);
    EXPECT_EQ(ds.MaxVal, 9.0f);
    EXPECT_EQ(ds.SecondMinVal, 3.0f);
  }
}

TEST(SpectrumReaderValues, SuccessfulLoadSetsFileName) {
  TempDir dir;
  const std::string file =
      testing::WriteSpectrum(dir, "ok.dat", SpectrumFileContent::Filled(4, testing::kOneBits));
  SpectrumDataSet ds;
  Allocate(ds, 2, 2);
  LoadEvents events;
  const LoadResult result = testing::LoadWithResult(ds, file, events);
  EXPECT_TRUE(result.loaded);
  EXPECT_TRUE(result.fileFound);
  EXPECT_EQ(ds.FileName, file);
  EXPECT_TRUE(ds.IsLoaded());
}

TEST(SpectrumReaderValues, NaNAnywhereInTheRecordsFailsTheLoad) {
  struct Case {
    const char* name;
    int record, point;
    std::uint32_t nanBits;
  };
  const Case cases[] = {
      {"first value", 1, 1, 0x7FC00000},
      {"end of record 1", 1, 256, 0x7FC00000},
      {"start of record 2", 2, 1, 0x7FC00000},
      {"last value", 4, 256, 0x7FC00000},
      {"negative quiet NaN", 3, 9, 0xFFC00000},
      {"signalling NaN", 3, 9, 0x7F800001},
      {"NaN with all bits set", 2, 200, 0xFFFFFFFF},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpectrumFileContent content = SpectrumFileContent::Filled(4, testing::kOneBits);
    content.At(c.record, c.point) = c.nanBits;
    const std::string file = testing::WriteSpectrum(dir, "nan.dat", content);
    SpectrumDataSet ds;
    Allocate(ds, 2, 2);
    LoadEvents events;
    EXPECT_FALSE(testing::Load(ds, file, events));
    EXPECT_EQ(events.events,
              (std::vector<std::string>{RecInFileShown(4), Msg(load_messages::kConvertError)}));
  }
}

// The load as the algorithm states it: value by value, strict comparisons, from the start values.
struct ReferenceLoad {
  std::vector<std::string> messages;
  std::vector<std::uint32_t> bits;  // the records afterwards
  float minVal = 0, maxVal = 0, secondMinVal = 0;
  bool loaded = false;

  std::size_t converted = 0;  // values in host order afterwards, the NaN included

  // `words` are the values; the file holds them big-endian.
  explicit ReferenceLoad(const std::vector<std::uint32_t>& words) : bits(words) {
    minVal = 1.0e38f;
    maxVal = -1.0e38f;
    for (std::size_t i = 0; i < bits.size(); ++i) {
      const float v = FromBits(bits[i]);
      converted = i + 1;
      if (std::isnan(v)) {
        messages.push_back(load_messages::kConvertError);
        return;
      }
      if (v > maxVal) maxVal = v;
      if (v < minVal) minVal = v;
      if (v < 0.0f)
        messages.push_back(
            load_messages::NegativeValue(static_cast<int>(i / 256) + 1, static_cast<int>(i % 256) + 1, v));
    }
    secondMinVal = 1.0e38f;
    for (std::uint32_t u : bits) {
      const float v = FromBits(u);
      if (v < secondMinVal && v > minVal) secondMinVal = v;
    }
    loaded = true;
  }
};

// The load converts and scans many values at a time; its results must match the value-by-value
// algorithm bit for bit, signs of zeros included, and warn in the same order.
TEST(SpectrumReaderValues, MatchesValueByValueLoadBitForBit) {
  const std::uint32_t pool[] = {
      0x00000000, 0x80000000, 0x3F800000, 0xBF800000, 0x40A00000, 0x40400000, 0x7E967699,
      0xFE967699, 0x7E96769A, 0xFE96769A, 0x7F7FFFFF, 0xFF7FFFFF, 0x7F800000, 0xFF800000,
      0x00000001, 0x80000001, 0x007FFFFF, 0x00800000, 0xC0200000, 0x7E967698,
  };
  test_support::Random rng(12345);
  TempDir dir;
  for (int trial = 0; trial < 120; ++trial) {
    SCOPED_TRACE("trial " + std::to_string(trial));
    const int nrec = 1 + static_cast<int>(rng.Below(3));
    // Mostly few distinct values, so that ties and zeros of both signs meet often.
    const int distinct = 1 + static_cast<int>(rng.Below(6));
    std::vector<std::uint32_t> choices;
    for (int i = 0; i < distinct; ++i)
      choices.push_back(rng.Below(3) == 0 ? rng.Bits32() & 0xBFFFFFFF  // finite
                                          : pool[rng.Below(std::size(pool))]);
    SpectrumFileContent content;
    content.header = trial % 2 == 1;
    for (int i = 0; i < nrec * 256; ++i) content.words.push_back(choices[rng.Below(choices.size())]);
    if (trial % 7 == 0)
      content.words[rng.Below(content.words.size())] = 0x7FC00000 | (rng.Bits32() & 1u) << 31;
    const std::string file = testing::WriteSpectrum(dir, "r.dat", content);

    ReferenceLoad expected(content.words);
    SpectrumDataSet ds;
    Allocate(ds, nrec, 1);
    RecordedMessages messages;
    LoadRequest request;
    request.fileNameText = file;
    ASSERT_EQ(LoadSpectrumFile(ds, request, messages).loaded, expected.loaded);
    ASSERT_EQ(messages.messages, expected.messages);
    EXPECT_EQ(Bits(ds.MinVal), Bits(expected.minVal));
    EXPECT_EQ(Bits(ds.MaxVal), Bits(expected.maxVal));
    if (expected.loaded) {
      EXPECT_EQ(Bits(ds.SecondMinVal), Bits(expected.secondMinVal));
    }
    // Converted up to and including a NaN, still in file order after it.
    std::vector<std::uint32_t> held(content.words.size()), wanted(content.words.size());
    for (std::size_t i = 0; i < content.words.size(); ++i) {
      held[i] = Bits(ds.Value(static_cast<int>(i / 256) + 1, static_cast<int>(i % 256) + 1));
      wanted[i] = i < expected.converted ? content.words[i] : __builtin_bswap32(content.words[i]);
    }
    ASSERT_EQ(held, wanted);
  }
}

}  // namespace
}  // namespace orrimap
