// The fast form against the reference on records of every kind and on profiles with every step
// on and off, the plain settings against the single-record moments, the sort under it all, the
// moments of a whole data set and the table of the quantities.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/spectrum_dataset.h"
#include "moments/dataset_moments.h"
#include "moments/moment_quantities.h"
#include "moments/moments_fixture.h"
#include "moments/random_profiles.h"
#include "moments/sorted_values.h"
#include "moments/spectral_moments.h"
#include "tests/data_support/moment_records.h"
#include "tests/data_support/random.h"
#include "tests/data_support/spectral_lines.h"
#include "tests/data_support/synthetic_data_set.h"

namespace orrimap {
namespace {

using test_support::FirstDifference;
using test_support::GaussianLine;
using test_support::Random;
using test_support::RandomProfile;
using test_support::RecordOf;
using test_support::SameMoments;

// Runs the same spectra through two computations of the moments and stops at the first record or
// profile where they differ. RandomRecord and RandomProfile supply the input, kProfileSettings the
// options, and SameMoments or FirstDifference the verdict. The single-record results are compared
// with their own reference and also serve as the expected values for plain profiles and for a
// whole data set. The remaining tests pin down the sort, the refusal of too little room, and the
// order and empty values of the table of quantities. Each random test starts its own Random, so
// none depends on what another one drew.
constexpr float kInf = std::numeric_limits<float>::infinity();

// Records of many kinds: lines on exponential noise (as a receiver records them), values from
// a handful (ties everywhere), negative floors, zeros of both signs, tiny and huge values,
// infinities.
SpectrumRecord RandomRecord(Random& random, int kind) {
  // Kinds 0 to 4 have a case each and 5 falls to the default, the one with infinities. The loops
  // over kinds in the tests below stop at 6, so a further kind needs those bounds raised as well.
  switch (kind) {
    case 0: {
      const double floor = random.Uniform(0.01, 100);
      // The line is between a tenth of the noise floor and 10,000 times it, so it may drown in the
      // noise or stand far above it. Centres from 0 to 257 reach one point beyond either end of
      // the spectrum.
      const SpectrumRecord line = GaussianLine(0, floor * std::pow(10.0, random.Uniform(-1, 4)),
                                               random.Uniform(0, 257), random.Uniform(0.3, 20));
      return RecordOf([&](int p) { return line[std::size_t(p - 1)] - floor * std::log(1 - random.Unit()); });
    }
    case 1:
      return RecordOf([&](int) { return double(random.Between(0, 4)); });
    case 2:
      // About one point in 20, some 13 in a record, is raised by 50. The other points average near
      // zero, so the noise level can come out negative.
      return RecordOf([&](int) { return random.Uniform(-5, 5) + (random.Below(20) == 0 ? 50 : 0); });
    case 3:
      return RecordOf([&](int) { return random.Below(2) ? 0.0 : -0.0; });
    case 4:
      return RecordOf([&](int) {
        // 1e-45f and 1e-38f are both below the smallest normal float. 3e38f is close to the
        // largest, so the sum of two of them overflows a float but not a double.
        const float picks[] = {0.0f, -0.0f, 1e-45f, -1e-45f, 1e-38f, 3e38f, -3e38f, 1.0f, 2.0f};
        return double(picks[random.Below(std::size(picks))]);
      });
    default:
      return RecordOf([&](int) {
        const std::size_t pick = random.Below(40);
        // Each sign of infinity turns up about six times in 256 points (256 / 40). A record
        // usually holds both, and adding them gives NaN, where the two forms have to agree too.
        return pick == 0 ? double(kInf) : pick == 1 ? -double(kInf) : random.Uniform(0, 10);
      });
  }
}

TEST(MomentsFastForm, AgreesBitForBitWithTheReference) {
  Random random(17);
  const std::vector<MomentOptions> settings{
      {}, {.averages = 8, .minWidth = 1, .pointStep = 0.5}, {.averages = 2, .minWidth = 10, .pointStep = 3}};
  for (int kind = 0; kind < 6; ++kind) {
    // 300 records of 6 kinds under 3 settings make 5400 comparisons. FAIL leaves the test at the
    // first mismatch, and its message gives the index, kind and averages that lead back to the
    // record.
    for (int i = 0; i < 300; ++i) {
      const SpectrumRecord values = RandomRecord(random, kind);
      for (const MomentOptions& o : settings) {
        if (!SameMoments(ComputeRecordMoments(values, o), RecordMomentsReference(values, o)))
          FAIL() << "record " << i << " of kind " << kind << ", averages " << o.averages;
      }
    }
  }
}

// Every step on and off, alone and together, and settings at their limits.
const std::vector<std::pair<const char*, MomentOptions>> kProfileSettings{
    {"defaults", {}},
    {"plain", PlainMomentOptions()},
    {"no clutter", {.clutter = 0}},
    {"no interference", {.interference = false}},
    {"no minimum of noise points", {.minNoisePoints = 0}},
    {"a minimum of 1", {.minNoisePoints = 1}},
    {"every point noise", {.minNoisePoints = 256}},
    {"one peak", {.maxPeaks = 1}},
    {"the most peaks", {.maxPeaks = kMostPeaks}},
    {"no continuity", {.continuity = false}},
    {"one peak by continuity", PlainMomentOptions({.maxPeaks = 1, .continuity = true})},
    {"the widest notch, averages 8, width 1, step 0.3",
     {.averages = 8, .minWidth = 1, .pointStep = 0.3, .clutter = 127, .maxPeaks = 2}},
    {"the narrowest notch, width 10, step 2.5",
     {.averages = 2, .minWidth = 10, .pointStep = 2.5, .clutter = 1, .minNoisePoints = 100}},
};

TEST(ProfileMomentsFastForm, AgreesBitForBitWithTheReference) {
  Random random(29);
  // 6 lengths, 40 rounds and 13 settings make 3120 comparisons. Lengths 1 and 2 are below the
  // three heights that an interference line has to hold before it is taken out.
  for (const int heights : {1, 2, 3, 4, 7, 18}) {
    for (int i = 0; i < 40; ++i) {
      const std::vector<SpectrumRecord> profile = RandomProfile(random, heights);
      // Two profiles end to end: the steps never reach from one into the next.
      std::vector<SpectrumRecord> two = profile;
      const std::vector<SpectrumRecord> next = RandomProfile(random, heights);
      // The heights argument cuts the joined records apart again: with 7 heights, records 1 to 7
      // are the first profile and 8 to 14 the second.
      two.insert(two.end(), next.begin(), next.end());
      for (const auto& [name, o] : kProfileSettings) {
        const DataSetMoments fast = ComputeRecordsMoments(two, heights, o, KeepCleaned::kYes);
        // The text says where the results first differ and is empty when they agree, so it serves
        // as both verdict and message.
        const std::string differs = FirstDifference(fast, DataSetMomentsReference(two, heights, o));
        if (!differs.empty())
          FAIL() << differs << " of profile " << i << " of " << heights << " heights, " << name;
      }
    }
  }
}

TEST(ProfileMomentsFastForm, RecordsOfEveryKindAgreeWithTheReference) {
  Random random(31);
  for (int kind = 0; kind < 6; ++kind) {
    std::vector<SpectrumRecord> records;
    for (int i = 0; i < 60; ++i) records.push_back(RandomRecord(random, kind));
    // The same 60 records make 60 profiles of one height, 20 of three or a single one of 60. Each
    // length divides 60, so no part of a profile is left over.
    for (const int heights : {1, 3, 60})
      for (const auto& [name, o] : kProfileSettings) {
        const std::string differs =
            FirstDifference(ComputeRecordsMoments(records, heights, o, KeepCleaned::kYes),
                            DataSetMomentsReference(records, heights, o));
        if (!differs.empty())
          FAIL() << differs << " of kind " << kind << ", " << heights << " heights, " << name;
      }
  }
}

// With every step off a record's moments are its own, as ComputeRecordMoments gives them: over
// the records of the fixtures and random records of every kind, in profiles of several heights.
TEST(ProfileMomentsFastForm, PlainSettingsGiveTheSingleRecordMoments) {
  // Besides the fixtures' records this collects 6 * 50 random ones and the 100 records of 20
  // random profiles, which are then cut into profiles anew.
  std::vector<SpectrumRecord> records;
  for (int r = 1; r <= test_support::kMomentRecordCount; ++r)
    records.push_back(RecordOf([r](int p) { return test_support::MomentRecordValue(r, p); }));
  records.push_back(RecordOf(test_support::SampleSpectrumValue));
  Random random(37);
  for (int kind = 0; kind < 6; ++kind)
    for (int i = 0; i < 50; ++i) records.push_back(RandomRecord(random, kind));
  for (int i = 0; i < 20; ++i) {
    const std::vector<SpectrumRecord> profile = RandomProfile(random, 5);
    records.insert(records.end(), profile.begin(), profile.end());
  }
  const std::vector<MomentOptions> settings{
      PlainMomentOptions(), PlainMomentOptions({.averages = 8, .minWidth = 1, .pointStep = 0.5})};
  for (const MomentOptions& o : settings)
    for (const int heights : {1, 5, int(records.size())}) {
      // Drops the records at the end that would not fill a whole profile: 413 records at 5
      // heights, say, would leave 410. At 1 height, or with all records in one profile, nothing is
      // dropped.
      std::vector<SpectrumRecord> whole(records.begin(),
                                        records.end() - std::ptrdiff_t(records.size() % heights));
      const DataSetMoments all = ComputeRecordsMoments(whole, heights, o);
      for (std::size_t r = 0; r < whole.size(); ++r) {
        // Counts from 0 here, whereas Record() counts from 1; hence the r + 1 in the message.
        const RecordMoments& m = all.records[r];
        if (!SameMoments(m, ComputeRecordMoments(whole[r], o)))
          FAIL() << "record " << r + 1 << " in profiles of " << heights << ", averages " << o.averages;
        // A record without signal, or with one too narrow, has no peak, and its echoPeak is -1.
        // Otherwise the single peak has index 0.
        const bool found = !(m.flags & (kNoSignal | kTooNarrow));
        EXPECT_EQ(m.peakCount, found ? 1 : 0);
        EXPECT_EQ(m.echoPeak, found ? 0 : -1);
        // A NaN is not equal to itself, so EXPECT_EQ would fail where both shifts are NaN.
        EXPECT_TRUE(test_support::SameBits(m.unfoldedShift, m.dopplerShift));
      }
    }
}

TEST(MomentsFastForm, SortsAsTheValuesOrder) {
  struct Case {
    const char* name;
    std::vector<float> values;  // repeated to 256 points; none: 256 different values, shuffled
  };
  const std::vector<Case> cases{
      {"positive", {3.5f, 1.0f, 2.25f, 1e30f, 1e-30f}},
      {"negative", {-3.5f, -1.0f, -2.25f, -1e30f, -1e-30f}},
      {"zeros of both signs", {0.0f, -0.0f, 1.0f, -1.0f}},
      {"subnormal", {1e-45f, -1e-45f, 2e-45f, 0.0f}},
      {"infinities", {kInf, -kInf, 0.0f, 3e38f, -3e38f}},
      {"one value", {7.0f}},
      {"all different", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpectrumRecord values;
    // 89 is odd and so shares no factor with 256: the first form gives each value from -100.5 to
    // 154.5 once, starting -100.5, -11.5, 77.5. Likewise 7 shares no factor with the lists'
    // lengths of 4 and 5, so every listed value occurs.
    for (std::size_t i = 0; i < values.size(); ++i)
      values[i] = c.values.empty() ? float((i * 89) % 256) - 100.5f : c.values[(i * 7) % c.values.size()];
    SpectrumRecord sorted;
    SortRecordValues(values, sorted);
    std::vector<float> want(values.begin(), values.end());
    std::sort(want.begin(), want.end());
    std::vector<float> got(sorted.begin(), sorted.end());
    // Zeros of either sign compare equal here, so their order among themselves is left open; a
    // changed sign shows only in the comparison of bits below.
    EXPECT_EQ(got, want);
    // A permutation: every bit pattern as often as it was given (zeros keep their signs).
    const auto bits = [](const auto& floats) {
      // The patterns are sorted as unsigned integers, which is not the order of the floats but is
      // the same for both sides.
      std::vector<std::uint32_t> b;
      for (const float f : floats) b.push_back(std::bit_cast<std::uint32_t>(f));
      std::sort(b.begin(), b.end());
      return b;
    };
    EXPECT_EQ(bits(got), bits(values));
  }
}

TEST(DataSetMoments, EveryRecordInOrder) {
  const SynthOptions synth{.nsets = 3, .nhts = 4};
  const SpectrumDataSet ds = test_support::LoadedSyntheticDataSet(synth);
  const MomentOptions plain = PlainMomentOptions();
  const DataSetMoments all = ComputeDataSetMoments(ds, plain);
  ASSERT_EQ(all.records.size(), 12u);
  for (int r = 1; r <= ds.NRec; ++r) {
    SCOPED_TRACE("record " + std::to_string(r));
    const RecordMoments& m = all.Record(r);
    EXPECT_TRUE(SameMoments(m, ComputeRecordMoments(ds.Record(r), plain)));
    // The synthetic line of the record's height and set, within its jitter and noise.
    const double centre = SyntheticLineCentre(synth, SetOfRecord(r, ds.NHts), HeightOfRecord(r, ds.NHts));
    // Shifts count from point 128, so a line centred at 140 should give a shift between 9.5 and
    // 14.5.
    EXPECT_NEAR(m.dopplerShift, centre - 128, 2.5);
    EXPECT_EQ(m.flags, 0);
  }
  // This form writes into a result the caller provides. It starts out empty, so the call itself
  // has to make room for the 12 records.
  DataSetMoments room;
  ComputeDataSetMoments(ds, PlainMomentOptions({.averages = 4}), room);
  EXPECT_TRUE(SameMoments(room.Record(12), ComputeRecordMoments(ds.Record(12), {.averages = 4})));
}

TEST(DataSetMoments, TooLittleRoomIsRefusedAndNothingLoadedGivesNothing) {
  const SpectrumDataSet ds = test_support::LoadedSyntheticDataSet({.nsets = 2, .nhts = 2});
  // Room for one record, while two spectra are passed below.
  std::vector<RecordMoments> records(1);
  std::vector<PeakMoments> peaks(3);
  EXPECT_THROW(ComputeProfileMoments(std::span(ds.Records(), 2), {}, {records, peaks, {}}),
               std::invalid_argument);
  const SpectrumDataSet empty;
  EXPECT_TRUE(ComputeDataSetMoments(empty, {}).Empty());
}

TEST(MomentQuantities, NamesInOrderAndEmptyWhereNotDefined) {
  std::vector<std::string> names;
  for (const MomentQuantity& c : kMomentQuantities) names.emplace_back(c.name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"noise_level", "noise_max", "noise_std", "noise_points", "peak_point",
                                      "left_point", "right_point", "signal_points", "signal_power", "snr",
                                      "doppler_shift", "spectral_width", "skewness", "kurtosis",
                                      "moment_flags", "peak_count", "unfolded_shift"}));
  // A spike one point wide: a peak and a region, but no moments.
  const RecordMoments m = ComputeRecordMoments(RecordOf([](int p) { return p == 9 ? 50.0 : 2.0; }), {});
  std::vector<std::optional<double>> values;
  // With the plain settings 15 of the 17 quantities are given: peak_count and unfolded_shift are
  // left out.
  for (const MomentQuantity* c : GivenQuantities(PlainMomentOptions())) values.push_back(c->value(m));
  const std::optional<double> none;
  EXPECT_EQ(values, (std::vector<std::optional<double>>{2.0, 2.0, 0.0, 255.0, 9.0, 9.0, 9.0, 1.0, none, none,
                                                        none, none, none, none, double(kTooNarrow)}));
  const RecordMoments flat = ComputeRecordMoments(RecordOf([](int) { return 1.0; }), {});
  // The indices rest on the order of names checked above: 4 is peak_point and 7 is signal_points.
  // Without a signal the peak has no place and is empty, while the number of signal points is a
  // true 0.
  EXPECT_FALSE(kMomentQuantities[4].value(flat).has_value()) << "peak_point with no signal";
  EXPECT_EQ(kMomentQuantities[7].value(flat), 0.0) << "signal_points with no signal";
}

}  // namespace
}  // namespace orrimap
