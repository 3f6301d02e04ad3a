// The moments as a person reads them: flags in words, the cross-section's line and the hover's.
#include "moments/moment_text.h"

#include <gtest/gtest.h>

#include <limits>

#include "moments/moments_fixture.h"
#include "tests/data_support/spectral_lines.h"

namespace orrimap {
namespace {

// Compares the complete texts of MomentFlagWords, MomentsLine and MomentsHoverLine with literal
// strings, so a change of wording, rounding or separator fails here. The records come from
// computed spectra, from a computed one with its flags and peak count overwritten, or from values
// set by hand.
TEST(MomentText, FlagsReadInWordsInBitOrder) {
  struct Case {
    const char* name;
    std::uint8_t flags;
    const char* words;
  };
  // 31 is 1 + 2 + 4 + 8 + 16, the five lowest flags together, and the words follow in that order.
  const Case cases[] = {
      {"none", 0, "none"},
      {"no signal", kNoSignal, "no signal"},
      {"too narrow and wrapping", kTooNarrow | kWrapsAround, "too narrow, wraps around"},
      {"every flag", 31, "no signal, too narrow, wraps around, negative value, noise not positive"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MomentFlagWords(c.flags), c.words);
  }
}

TEST(MomentText, TheLinesOfTheSampleSpectrumAndOfARecordWithoutSignal) {
  const SpectrumRecord sample = test_support::RecordOf(test_support::SampleSpectrumValue);
  const RecordMoments m = ComputeRecordMoments(sample, MomentOptions{});
  // Numbers are given to four significant digits, without padding zeros. The shift of -108 puts
  // the line near point 20, as shifts count from point 128.
  EXPECT_EQ(MomentsLine(m), "noise 9.713, SNR -0.5269 dB, shift -108 pt, width 1.248 pt, flags: none");
  EXPECT_EQ(MomentsHoverLine(m), "SNR -0.5269 dB, shift -108 pt, width 1.248 pt");
  // The character given replaces the decimal point only; the commas between the parts stay.
  EXPECT_EQ(MomentsLine(m, ','), "noise 9,713, SNR -0,5269 dB, shift -108 pt, width 1,248 pt, flags: none");

  const RecordMoments flat = ComputeRecordMoments(test_support::RecordOf([](int) { return 2.5; }), {});
  // A flat record still has a noise level. The values that need a signal read n/a and lose their
  // unit.
  EXPECT_EQ(MomentsLine(flat), "noise 2.5, SNR n/a, shift n/a, width n/a, flags: no signal");
  EXPECT_EQ(MomentsHoverLine(flat), "SNR n/a, shift n/a, width n/a");
}

// What the cleaning did reads in words before the flags, which then leave it out; the line of a
// record it did nothing to keeps its words.
TEST(MomentText, TheLineSaysWhatTheCleaningRemovedAndHowManyPeaksThereAre) {
  const SpectrumRecord sample = test_support::RecordOf(test_support::SampleSpectrumValue);
  const RecordMoments base = ComputeRecordMoments(sample, MomentOptions{});
  const std::string numbers = "noise 9.713, SNR -0.5269 dB, shift -108 pt, width 1.248 pt";
  struct Case {
    const char* name;
    int peakCount;
    MomentFlags flags;
    const char* rest;
  };
  const Case cases[] = {
      {"one peak, nothing removed", 1, 0, ", flags: none"},
      {"three peaks", 3, kOtherPeaks, ", 3 peaks, flags: none"},
      {"clutter removed", 1, kClutterRemoved, ", clutter removed, flags: none"},
      {"everything at once", 2,
       kOtherPeaks | kClutterRemoved | kInterferenceRemoved | kWrapsAround | kWeakerPeakChosen,
       ", 2 peaks, clutter removed, interference removed, flags: wraps around, weaker peak chosen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Setting the fields on a copy tests the wording alone, without a spectrum that would bring
    // about each combination. A single peak is not mentioned, and further peaks appear as a count,
    // not among the flags.
    RecordMoments m = base;
    m.peakCount = c.peakCount;
    m.flags = c.flags;
    EXPECT_EQ(MomentsLine(m), numbers + c.rest);
  }
}

TEST(MomentText, ShiftAndWidthReadInTheUnitOfThePointStep) {
  RecordMoments m;
  m.noiseLevel = 2.0;
  m.snrDb = 12.25;
  m.dopplerShift = -3.5;
  // The n/a follows from the NaN itself, since no flag is set on this record.
  m.spectralWidth = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(MomentsLine(m, ',', "m s-1"), "noise 2, SNR 12,25 dB, shift -3,5 m s-1, width n/a, flags: none");
  EXPECT_EQ(MomentsHoverLine(m, '.', "m s-1"), "SNR 12.25 dB, shift -3.5 m s-1, width n/a");
}

}  // namespace
}  // namespace orrimap
